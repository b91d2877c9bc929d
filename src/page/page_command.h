// peld page -o PAGE.html REPORT...
#pragma once

#include <string>
#include <vector>

#include "merge/command_result.h"
#include "os/environment.h"

namespace peld {

extern const char* const kPageUsage;

// `args` are the arguments after "page"; `env` gives the time of making
// (SOURCE_DATE_EPOCH).
CommandResult RunPageCommand(const std::vector<std::string>& args, CommandStage& stage, const Environment& env);
inline CommandResult RunPageCommand(const std::vector<std::string>& args) {
    CommandStage stage;
    return RunPageCommand(args, stage, ReadEnvironment());
}

}  // namespace peld
