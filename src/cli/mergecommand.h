#pragma once

struct TCliCommand;

// tavolex-cli merge WORK.xml NEW [--base OLD] --out RESULT.xml: carries the
// work of one period over to the trains of a new export.
const TCliCommand &MergeCommand();
