// The two branches of a cycle: logs (pass 1, pass 2, output) and report files.
#pragma once

#include <string>

namespace peld {

struct RunState;

void ProcessLogs(RunState& state, const std::string& first_log);
void ProcessReports(RunState& state, const std::string& first_report);

}  // namespace peld
