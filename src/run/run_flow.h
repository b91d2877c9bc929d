// The top level of the run: start-up, the cycles of menu, branch and output,
// and the end of the run.
#pragma once

namespace peld {

struct RunState;

// The whole run, from the start-up screen to the end; returns the exit status.
int RunProgram(RunState& state);

}  // namespace peld
