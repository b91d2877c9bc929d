// The running program's own file, which the erase step keeps: on Linux it has
// no extension either.
#pragma once

#include <string>

namespace peld {

// Its path, or empty when the system does not tell it.
std::string RunningProgramPath();

}  // namespace peld
