#pragma once

struct TCliCommand;

// "cells FILE [--track NAME]": imports the raw-data export FILE as the import
// command does and prints, per track (or for the one named), the grid the
// presenter builds: its caption and every non-empty cell as JSON.
const TCliCommand &CellsCommand();
