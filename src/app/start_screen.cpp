/*
 * Draws the opening banner and notes, then asks for the output file name and keeps it in the run
 * state, from which both branches pass it to RunOutputStep.
 */
#include "app/start_screen.h"

#include "app/run_state.h"
#include "console/ask.h"
#include "console/output_sink.h"

namespace peld {

namespace {

// Does not put the earlier colours back, so the caller sets its own before writing anything else.
void BarLine(RunState& state, int fg, int bg, const char* text) {
    SetColours(state.console.screen, fg, bg);
    OutputSink screen = ScreenSink(state.console.screen);
    WriteText(screen, text);
    EndLine(screen);
}

}  // namespace

void ShowStartScreen(RunState& state) {
    ClearScreen(state.console.screen);
    // Run-wide state starts empty: a fresh RunState is all zero, and the line
    // buffer is part of it.
    ClearScreen(state.console.screen);
    // The three texts are padded with blanks to one width, so their backgrounds form an even
    // block.
    BarLine(state, 1, 7, " PELD LOG PROCESSOR FOR VORN LOGS        Ver 2.12                       ");
    BarLine(state, 4, 11, " Reports compatable with ver 1.30 for KELVADOR logs.                    ");
    BarLine(state, 4, 7, " WARNING - RUN IN SUB-DIRECTORY WITH ONLY THE LOG FILE AND THIS PROGRAM ");
    // Replaces the last bar's colours before the notes and the question are written.
    SetColours(state.console.screen, 10, 0);
    Bell(state.console.screen);
    OutputSink screen = ScreenSink(state.console.screen);
    WriteText(screen, " NOTE - THIS IS A DISK INTENSIVE PROGRAM. YOU MUST HAVE AT LEAST DOUBLE THE");
    EndLine(screen);
    WriteText(screen, " FREE SPACE AS THE LOG YOU PLAN TO ANALYZE, IN A SEPARATE SUB-DIRECTORY.   ");
    EndLine(screen);
    state.output_file_name = Ask(state.console.screen, state.console.keyboard, "Please enter OUTPUT filename ");
}

}  // namespace peld
