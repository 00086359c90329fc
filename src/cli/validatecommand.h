#pragma once

struct TCliCommand;

// "validate FILE.xml [--schema XSD]": validates a transfer file against the
// "tavoform.xsd" beside it, or the given schema. Prints each error with its
// line number; exit code 0 when valid, 1 when not.
const TCliCommand &ValidateCommand();
