// peld page -o PAGE.html REPORT...
#pragma once

#include <string>
#include <vector>

#include "merge/command_result.h"

namespace peld {

extern const char* const kPageUsage;

// `args` are the arguments after "page".
CommandResult RunPageCommand(const std::vector<std::string>& args, CommandStage& stage);
inline CommandResult RunPageCommand(const std::vector<std::string>& args) {
    CommandStage stage;
    return RunPageCommand(args, stage);
}

}  // namespace peld
