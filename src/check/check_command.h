// `peld check FILE...`: what a run would make of logs and report files, before
// the run, without writing anything.
#pragma once

#include <string>
#include <vector>

#include "errors/exit_status.h"
#include "os/environment.h"

namespace peld {

// The arguments after `check`. The findings go to standard output, messages to
// standard error. Status 0 when a run would go through, 1 when it would stop
// or count wrongly (a file that cannot be read included), 2 for wrong
// arguments.
int RunCheckCommand(const std::vector<std::string>& args, CommandStage& stage, const Environment& env);

extern const std::string kCheckUsage;

}  // namespace peld
