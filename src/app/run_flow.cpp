/*
 * Drives the run as a loop of menu, report or log branch, and the question for another cycle. A
 * failure inside a cycle goes to its stop handler; if that returns, the loop resumes at the menu
 * with the same RunState. A thrown ProgramEnd ends the run, and the outer catch turns it into the
 * exit status.
 */
#include "app/run_flow.h"

#include <new>

#include "app/branches.h"
#include "app/erase_temp_logs.h"
#include "app/run_state.h"
#include "app/start_screen.h"
#include "console/ask.h"
#include "console/output_sink.h"
#include "errors/error_stop.h"
#include "errors/failure.h"

namespace peld {

MenuAnswer AskMainMenu(RunState& state) {
    OutputSink screen = ScreenSink(state.console.screen);
    for (;;) {
        WriteText(screen, "Do not process any logs once a report has been processed.");
        EndLine(screen);
        // Lower-case r and l pass too; any other answer, even an empty one, repeats the notice and
        // the question.
        std::string answer = UpperCase(Ask(state.console.screen, state.console.keyboard, "Do you wish to input a <R>eport or <L>og? (R/L) "));
        if (answer == "R") return {MenuChoice::Report, Ask(state.console.screen, state.console.keyboard, " Please enter REPORT Filename. ")};
        if (answer == "L") return {MenuChoice::Log, Ask(state.console.screen, state.console.keyboard, " Please enter LOG Filename. ")};
    }
}

bool AskAnotherCycle(RunState& state) {
    // Only a lone y or Y continues: "yes" becomes "YES", which fails the comparison.
    return UpperCase(Ask(state.console.screen, state.console.keyboard, "DO YOU WISH TO PROCESS ANOTHER REPORT? ")) == "Y";
}

void EndRun(RunState& state) {
    CloseAllChannels(state.console.files);
    PrinterShutdown(state.console.printer);
    // Without this throw the loop in RunProgram would go round to another menu.
    throw ProgramEnd{0};
}

int RunProgram(RunState& state) {
    try {
        ShowStartScreen(state);
        for (;;) {
            try {
                MenuAnswer menu = AskMainMenu(state);
                if (menu.choice == MenuChoice::Report)
                    ProcessReports(state, menu.file_name);
                else
                    ProcessLogs(state, menu.file_name);
                if (AskAnotherCycle(state)) {
                    ClearScreen(state.console.screen);
                    continue;
                }
                EraseTempLogs(state);
                EndRun(state);
            } catch (const Failure& f) {
                FailureStop(state, f);
            } catch (const RecordLimit& r) {
                RecordErrorStop(state, r.stop_text);
            } catch (const std::bad_alloc&) {
                FailureStop(state, Failure{7});
            }
        }
    } catch (const ProgramEnd& end) {
        // After EndRun this closes a second time; a ProgramEnd thrown elsewhere may not have
        // closed anything yet.
        CloseAllChannels(state.console.files);
        PrinterShutdown(state.console.printer);
        FlushScreen(state.console.screen);
        return end.status;
    }
}

}  // namespace peld
