// The start-up screen and the question for the report file name.
#pragma once

#include <string>

namespace peld {

struct Keyboard;
struct Screen;

// Shows the start-up screen and returns the name of the report file.
std::string ShowStartScreen(Screen& screen, Keyboard& keyboard);

}  // namespace peld
