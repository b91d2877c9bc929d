// What a command without a screen hands back to main: its standard output,
// its standard error and its exit status. Built whole before anything is
// written, so a command that refuses writes nothing to standard output.
#pragma once

#include <string>

namespace peld {

// Exit statuses of the commands: done; a wrong command line; the work could
// not be finished (a file could not be written); refused (bad input).
inline constexpr int kStatusDone = 0;
inline constexpr int kStatusUsage = 2;
inline constexpr int kStatusStopped = 3;
inline constexpr int kStatusRefused = 4;

struct CommandResult {
    std::string out;
    std::string err;
    int status = kStatusDone;
};

}  // namespace peld
