// What a batch run refuses before it does any work, so that a refused run
// changes nothing: each refusal names the file.
#pragma once

#include <string>

#include "batch/batch_options.h"

namespace peld {

// Empty when the run may start; otherwise the message (without "peld: ").
// Refused: an input that does not exist or is not a regular file, an output
// (the report file, the text table) that is the same file as an input or as
// the other output, an output whose folder does not exist, and a history name
// that is taken by something other than a file.
std::string CheckBeforeWork(const BatchOptions& options);

}  // namespace peld
