/*
 * Runs the program in-process: ScriptedState prepares keyboard and printer, and RunScripted hands
 * that state to RunProgram, then returns it for the other functions to inspect.
 */
#include "support/test_run.h"

#include "console/printer.h"
#include "os/environment.h"
#include "run/run_flow.h"

namespace peld::test {

// The environment is read during this call, so a test sets its variables first.
std::unique_ptr<RunState> ScriptedState(const std::vector<std::string>& answers) {
    auto state = std::make_unique<RunState>();
    ScriptAnswers(state->console.keyboard, Script(answers));
    // The printer as the program would set it up from the environment now.
    UsePrinterSettings(state->console.printer, ReadEnvironment());
    return state;
}

bool AllAnswersUsed(const RunState& state) { return ScriptUsedUp(state.console.keyboard); }

RunResult RunScripted(const std::vector<std::string>& answers) {
    // The 0 holds the place until RunProgram returns; r owns the state throughout.
    RunResult r{0, ScriptedState(answers)};
    r.status = RunProgram(*r.state);
    return r;
}

std::string Row(const RunState& state, int row) { return Row(state.console.screen, row); }

std::string ScreenText(const RunState& state) { return ScreenText(state.console.screen); }

}  // namespace peld::test
