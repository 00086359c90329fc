#pragma once

class TCommandLine;
struct TCliContext;

// tavolex-cli print FILE (--track NAME | --collective [--collective-track N]...)
//                   [--banner BANNER.eps [--ps OUT.ps]] --pdf OUT.pdf
// The print options' route without a window: the poster at the scale of
// the default options, with the validity period of the file's showcase
// order; with a banner, the banner (made a PDF page by Ghostscript) on every
// page, and on request the PostScript of the poster with the banner merged.
int RunPosterRoute(const TCliContext &cli, const TCommandLine &line);
