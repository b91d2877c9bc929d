// peld export [--csv | --json] [--by station|period] REPORT...
#pragma once

#include <string>
#include <vector>

#include "merge/command_result.h"

namespace peld {

extern const char* const kExportUsage;

// `args` are the arguments after "export".
CommandResult RunExportCommand(const std::vector<std::string>& args, CommandStage& stage);
inline CommandResult RunExportCommand(const std::vector<std::string>& args) {
    CommandStage stage;
    return RunExportCommand(args, stage);
}

}  // namespace peld
