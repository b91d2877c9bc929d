// `peld batch`: one cycle without questions, run by the same run flow as a
// typed run, which answers its own questions.
#pragma once

#include <string>
#include <vector>

#include "errors/exit_status.h"
#include "os/environment.h"

namespace peld {

// The arguments after `batch`; returns the exit status: 0 every file written,
// 3 an error stop, 4 refused before any work, 2 a wrong command line.
int RunBatchCommand(const std::vector<std::string>& args, CommandStage& stage, const Environment& env);

}  // namespace peld
