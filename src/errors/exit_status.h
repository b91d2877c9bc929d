// The exit statuses of the commands, each named once. The typed program ends
// with 0 in every orderly way, 1 when its answers run out, 2 for a wrong
// command line and 4 when its folder is in use by another run.
#pragma once

namespace peld {

inline constexpr int kStatusDone = 0;     // every file written
inline constexpr int kStatusUsage = 2;    // a wrong command line
inline constexpr int kStatusStopped = 3;  // an error stop, or an output that could not be written
inline constexpr int kStatusRefused = 4;  // refused before any work
// A period that has not ended in the logs yet (the sysexits "try again
// later"): nothing was written, and a later run with more lines can do it.
inline constexpr int kStatusNotYet = 75;

// Where a command stands, for the one catch around every command: a failure
// that escapes it (out of memory) before `working` is set has changed nothing
// and ends with kStatusRefused; after, with kStatusStopped. A command sets it
// once its refusals are behind it and it starts on its outputs.
struct CommandStage {
    bool working = false;
};

}  // namespace peld
