// The line editor for answers typed at a terminal in raw mode.
#pragma once

#include <string>

namespace peld {

struct Keyboard;
struct Screen;

// Reads keys until Enter and returns the line; the cursor ends at column 1 of
// the next row. Ctrl-C ends the program through ThrowBreak.
std::string EditLine(Keyboard& kb, Screen& screen);

// Shows "*Break*" on a line of its own and ends the program with status 0.
[[noreturn]] void ThrowBreak(Screen& screen);

}  // namespace peld
