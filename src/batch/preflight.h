// What a batch run refuses before it does any work, so that a refused run
// changes nothing: each refusal names the file.
#pragma once

#include <string>

#include "batch/batch_options.h"

namespace peld {

// Empty when the run may start; otherwise the message (without "peld: ").
// Refused: an input that does not exist or is not a file, an output (the
// report file, the text table) that is the same file as an input or as the
// other output, and an output whose folder does not exist.
std::string CheckBeforeWork(const BatchOptions& options);

}  // namespace peld
