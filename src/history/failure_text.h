// Plain words for the failure numbers that reading a log or report file can
// end with, for the one-line messages of the commands that run without a
// screen.
#pragma once

#include <string>

namespace peld {

// For example "error 53, file not found".
std::string FailureText(int number);

}  // namespace peld
