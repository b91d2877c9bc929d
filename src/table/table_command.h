// peld table [-o FILE] [--print] [--title TEXT] [--page-length N] REPORT...
#pragma once

#include <string>
#include <vector>

#include "merge/command_result.h"
#include "os/environment.h"

namespace peld {

extern const char* const kTableUsage;

// `args` are the arguments after "table".
// `env` names the printer of --print and may stand for the clock.
// `to_terminal`: standard output is a terminal (looked at when not given).
CommandResult RunTableCommand(const std::vector<std::string>& args, CommandStage& stage, const Environment& env,
                              bool to_terminal);
CommandResult RunTableCommand(const std::vector<std::string>& args, CommandStage& stage, const Environment& env);
inline CommandResult RunTableCommand(const std::vector<std::string>& args) {
    CommandStage stage;
    return RunTableCommand(args, stage, ReadEnvironment(), false);
}

}  // namespace peld
