// Takes the terminal for the run and puts it back on every way out, signals
// included.
#pragma once

namespace peld {

struct Keyboard;
struct Screen;

void StartTerminal(Screen& screen, Keyboard& keyboard);
void StopTerminal(Screen& screen, Keyboard& keyboard);

}  // namespace peld
