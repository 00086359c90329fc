#pragma once

struct TCliCommand;

// "showcase FILE --html OUT.html": writes the HTML export of the showcase
// order of a transfer file. Exit code 1 when the file cannot be read or holds
// no order.
const TCliCommand &ShowcaseCommand();
