// The main menu, and the question after each cycle.
#pragma once

#include <string>

namespace peld {

struct Keyboard;
struct Screen;

enum class MenuChoice { Report, Log };

struct MenuAnswer {
    MenuChoice choice;
    std::string file_name;
};

// Asks until the answer is R or L (either case, blanks around it), then the
// first file's name.
MenuAnswer AskMainMenu(Screen& screen, Keyboard& keyboard);
// "DO YOU WISH TO PROCESS ANOTHER REPORT? ": true for Y.
bool AskAnotherCycle(Screen& screen, Keyboard& keyboard);

}  // namespace peld
