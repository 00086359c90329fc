#pragma once

struct TCliCommand;

// tavolex-cli batch LISTE [-j N]: every station of a batch list, each in a
// process of its own, and one overview page.
const TCliCommand &BatchCommand();
