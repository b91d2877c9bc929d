/*
 * Draws the start-up bars and a note, then returns the answer to the output file question without
 * checking it.
 */
#include "dialog/start_screen.h"

#include "console/console_sinks.h"
#include "console/screen.h"
#include "dialog/ask.h"
#include "dialog/questions.h"

namespace peld {

namespace {

void BarLine(Screen& screen, int fg, int bg, const char* text) {
    SetColours(screen, fg, bg);
    ScreenSink out(screen);
    WriteText(out, text);
    EndLine(out);
}

}  // namespace

std::string ShowStartScreen(Screen& screen, Keyboard& keyboard) {
    ClearScreen(screen);
    // Run-wide state starts empty: every part of the run starts at zero, the
    // line buffer among them.
    ClearScreen(screen);
    BarLine(screen, 1, 7, " PELD LOG PROCESSOR FOR VORN LOGS        Ver 2.12                       ");
    BarLine(screen, 4, 11, " Reports compatable with ver 1.30 for KELVADOR logs.                    ");
    BarLine(screen, 4, 7, " WARNING - RUN IN SUB-DIRECTORY WITH ONLY THE LOG FILE AND THIS PROGRAM ");
    // BarLine leaves its colours in force, so the note needs colours of its own or it would
    // continue in those of the last bar.
    SetColours(screen, 10, 0);
    Bell(screen);
    ScreenSink out(screen);
    WriteText(out, " NOTE - THIS IS A DISK INTENSIVE PROGRAM. YOU MUST HAVE AT LEAST DOUBLE THE");
    EndLine(out);
    WriteText(out, " FREE SPACE AS THE LOG YOU PLAN TO ANALYZE, IN A SEPARATE SUB-DIRECTORY.   ");
    EndLine(out);
    // An empty typed line comes back as an empty name; nothing here asks again.
    return Ask(screen, keyboard, kAskOutputFile);
}

}  // namespace peld
