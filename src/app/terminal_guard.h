// Takes the terminal for the run and puts it back on every way out, signals
// included.
#pragma once

namespace peld {

struct Console;

void StartTerminal(Console& console);
// Also writes, once the terminal is given back, what print commands said on
// their standard error.
void StopTerminal(Console& console);

}  // namespace peld
