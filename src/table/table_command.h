// peld table [-o FILE] [--print] REPORT...
#pragma once

#include <string>
#include <vector>

#include "merge/command_result.h"

namespace peld {

extern const char* const kTableUsage;

// `args` are the arguments after "table".
CommandResult RunTableCommand(const std::vector<std::string>& args, CommandStage& stage);
inline CommandResult RunTableCommand(const std::vector<std::string>& args) {
    CommandStage stage;
    return RunTableCommand(args, stage);
}

}  // namespace peld
