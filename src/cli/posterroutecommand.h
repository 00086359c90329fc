#pragma once

#include <QStringList>

class TOVMain;

// tavolex-cli print FILE (--track NAME | --collective [--collective-track N]...)
//                   [--banner BANNER.eps] --pdf OUT.pdf
// The print options' route without a window: the poster at the scale of
// the default options, as PostScript with the banner merged and converted
// by Ghostscript when a banner is given, else straight to PDF.
int RunPosterRouteCommand(TOVMain &main, const QStringList &arguments);
// True when the arguments ask for this route.
bool WantsPosterRoute(const QStringList &arguments);
