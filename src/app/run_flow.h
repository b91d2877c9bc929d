// The top level of the run: start-up, the cycles of menu, branch and output,
// and the end of the run.
#pragma once

#include <string>

namespace peld {

struct Keyboard;
struct RunState;
struct Screen;

enum class MenuChoice { Report, Log };

struct MenuAnswer {
    MenuChoice choice;
    std::string file_name;
};

// The whole run, from the start-up screen to the end; returns the exit status.
int RunProgram(RunState& state);

MenuAnswer AskMainMenu(Screen& screen, Keyboard& keyboard);
bool AskAnotherCycle(Screen& screen, Keyboard& keyboard);

}  // namespace peld
