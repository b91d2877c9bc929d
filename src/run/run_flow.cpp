/*
 * Drives the run: the start screen once, then cycles of menu, branch and the question for another,
 * all on one state. Failures are handled inside the loop, while a ProgramEnd leaves it and gives
 * the exit status.
 */
#include "run/run_flow.h"

#include <new>

#include "dialog/error_stop.h"
#include "dialog/questions.h"
#include "errors/failure.h"
#include "errors/failure_numbers.h"
#include "run/cycle.h"
#include "run/run_state.h"

namespace peld {

int RunProgram(RunState& state) {
    Console& console = state.console;
    try {
        state.output_file_name = ShowStartScreen(console.screen, console.keyboard);
        for (;;) {
            try {
                MenuAnswer menu = AskMainMenu(console.screen, console.keyboard);
                if (menu.choice == MenuChoice::Report)
                    ProcessReports(state, menu.file_name);
                else
                    ProcessLogs(state, menu.file_name);
                if (AskAnotherCycle(console.screen, console.keyboard)) {
                    ClearScreen(console.screen);
                    continue;
                }
                EraseTempLogs(console.screen, console.keyboard, console.files, console.printer, state.own_executable);
                throw ProgramEnd{0};
            } catch (const Failure& f) {
                // When a stop returns, the loop goes back to the main menu with the state as the
                // broken cycle left it.
                FailureStop(console, state.errors, state.records.current_record, f);
            } catch (const RecordLimit& r) {
                // With 10001 report records counted, the next one ends up here without being added
                // to the table.
                RecordErrorStop(console, state.errors, state.records.current_record, r.stop_text);
            } catch (const std::bad_alloc&) {
                FailureStop(console, state.errors, state.records.current_record, Failure{kOutOfMemory});
            }
        }
    } catch (const ProgramEnd& end) {
        CloseConsole(console);
        return end.status;
    }
}

}  // namespace peld
