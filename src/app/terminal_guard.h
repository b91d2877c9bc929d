// Takes the terminal for the run and puts it back on every way out, signals
// included.
#pragma once

namespace peld {

struct Console;
struct Environment;

// The screen set up for the terminal `env` names.
void StartTerminal(Console& console, const Environment& env);
// Also writes, once the terminal is given back, what print commands said on
// their standard error.
void StopTerminal(Console& console);

}  // namespace peld
