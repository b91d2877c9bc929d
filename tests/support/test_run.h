// Whole runs in-process: a scripted keyboard, the screen model and a
// temporary folder that the run works in. Tests that need only a folder or a
// console include scratch_dir.h or test_console.h instead.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "run/run_state.h"
#include "support/scratch_dir.h"
#include "support/test_console.h"

namespace peld::test {

// A run state whose keyboard answers the given lines in order.
std::unique_ptr<RunState> ScriptedState(const std::vector<std::string>& answers);
// Every scripted answer was asked for.
bool AllAnswersUsed(const RunState& state);

struct RunResult {
    int status;
    std::unique_ptr<RunState> state;
};

// Runs the whole program on the answers.
RunResult RunScripted(const std::vector<std::string>& answers);

// The run's screen: a row, and every row, as test_console.h gives them.
std::string Row(const RunState& state, int row);
std::string ScreenText(const RunState& state);

}  // namespace peld::test
