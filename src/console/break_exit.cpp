/*
 * Both exits flush the screen before throwing ProgramEnd, which carries the exit status up the
 * stack.
 */
#include "console/break_exit.h"

#include <cstdio>

#include "console/screen.h"
#include "errors/failure.h"

namespace peld {

namespace {

void ShowBreak(Screen& screen) {
    // Column 1 means a fresh line; ending it again would leave a blank row.
    if (screen.col != 1) ScreenLineEnd(screen);
    ScreenWrite(screen, "*Break*");
    ScreenLineEnd(screen);
    FlushScreen(screen);
}

}  // namespace

void ThrowBreak(Screen& screen) {
    ShowBreak(screen);
    throw ProgramEnd{0};
}

void ThrowAnswersRanOut(Screen& screen) {
    ShowBreak(screen);
    std::fputs("peld: the answers ran out while a question was waiting\n", stderr);
    throw ProgramEnd{1};
}

}  // namespace peld
