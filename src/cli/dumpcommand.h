#pragma once

struct TCliCommand;

// "dump FILE [--summary]": reads the raw-data export or transfer file FILE
// (chosen by content) into the program and prints the data set as JSON with
// the showcase order when one exists, or with --summary a few German lines
// about what was read.
const TCliCommand &DumpCommand();
