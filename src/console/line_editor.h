// The line editor for answers typed at a terminal in raw mode.
#pragma once

#include <string>

namespace peld {

struct Keyboard;
struct Screen;

// Reads keys until Enter and returns the line; the cursor ends at column 1 of
// the next row. Printable characters are put in at the cursor; Backspace,
// Delete, Left, Right, Home and End edit (Ctrl-H, Ctrl-D, Ctrl-B, Ctrl-F, Ctrl-A
// and Ctrl-E too, Ctrl-U empties the line); Up and Down (Ctrl-P, Ctrl-N) bring
// back the answers given earlier. A 256th character is refused with the bell.
// Ctrl-C ends the program through ThrowBreak; input that ends (end of file, a
// hang-up) through ThrowAnswersRanOut.
std::string EditLine(Keyboard& kb, Screen& screen);

}  // namespace peld
