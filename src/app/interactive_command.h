// `peld [--work-dir DIR]`: the typed program, run on the terminal or from
// piped answers.
#pragma once

#include <string>
#include <vector>

#include "errors/exit_status.h"
#include "os/environment.h"

namespace peld {

// The arguments after the program's name; returns the run's exit status: 0
// in every orderly way, 1 when the answers ran out, 2 for a wrong command
// line, 4 when its folder is held by another run.
int RunInteractiveCommand(const std::vector<std::string>& args, CommandStage& stage, const Environment& env);

}  // namespace peld
