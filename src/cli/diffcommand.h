#pragma once

struct TCliCommand;

// tavolex-cli diff OLD NEW [--summary] [--html LISTE.html]: what changed from
// one timetable period to the next, per track.
const TCliCommand &DiffCommand();
