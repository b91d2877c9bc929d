// What a command without a screen hands back to main: its standard output,
// its standard error and its exit status. Built whole before anything is
// written, so a command that refuses writes nothing to standard output.
#pragma once

#include <string>

#include "errors/exit_status.h"

namespace peld {

struct CommandResult {
    std::string out;
    std::string err;
    int status = kStatusDone;
};

}  // namespace peld
