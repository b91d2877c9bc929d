// The screen model as text, for tests that look at what a part of the program
// drew without a whole run.
#pragma once

#include <string>

#include "console/screen.h"

namespace peld::test {

// A row of the screen model, trailing blanks removed.
std::string Row(const Screen& screen, int row);
// Every row, 1 to 25, each with its trailing blanks removed, joined by \n.
std::string ScreenText(const Screen& screen);

}  // namespace peld::test
