#pragma once

struct TCliCommand;

// "convert IN OUT.xml": reads a raw export or a transfer file (by content)
// and writes it as a transfer file with "tavoform.xsd" beside it. Exit code 0
// when written, 1 with the German message on stderr otherwise.
const TCliCommand &ConvertCommand();
