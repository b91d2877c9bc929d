// What a batch run refuses before it does any work, so that a refused run
// changes nothing: each refusal names the file.
#pragma once

#include <string>

#include "batch/batch_options.h"

namespace peld {

// Empty when the run may start; otherwise the message (without "peld: ").
// Refused: an input that does not exist or is not a regular file, and the
// outputs (the report file with its history, the text table) that the rule of
// every command's outputs refuses (history/output_check.h).
std::string CheckBeforeWork(const BatchOptions& options);

}  // namespace peld
