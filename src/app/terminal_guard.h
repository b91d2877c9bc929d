// Takes the terminal for the run and puts it back on every way out, signals
// included.
#pragma once

namespace peld {

struct RunState;

void StartTerminal(RunState& state);
void StopTerminal(RunState& state);

}  // namespace peld
