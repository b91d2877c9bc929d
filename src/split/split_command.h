// `peld split`: the lines of logs, month by month (or day by day), each
// period's lines in a file of its own, copied unchanged.
#pragma once

#include <string>
#include <vector>

#include "errors/exit_status.h"

namespace peld {

int RunSplitCommand(const std::vector<std::string>& args, CommandStage& stage);

extern const char* const kSplitUsage;

}  // namespace peld
