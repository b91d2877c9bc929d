// peld table [-o FILE] [--print] REPORT...
#pragma once

#include <string>
#include <vector>

#include "merge/command_result.h"
#include "os/environment.h"

namespace peld {

extern const char* const kTableUsage;

// `args` are the arguments after "table".
// `env` names the printer of --print.
CommandResult RunTableCommand(const std::vector<std::string>& args, CommandStage& stage, const Environment& env);
inline CommandResult RunTableCommand(const std::vector<std::string>& args) {
    CommandStage stage;
    return RunTableCommand(args, stage, ReadEnvironment());
}

}  // namespace peld
