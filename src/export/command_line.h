// The commands that run without a screen, from main: `peld export` and
// `peld page`.
#pragma once

namespace peld {

// True when argv[1] names one of them.
bool IsScreenlessCommand(int argc, char** argv);

// Runs it, writes its standard output and error, and returns the exit status.
int RunScreenlessCommand(int argc, char** argv);

}  // namespace peld
