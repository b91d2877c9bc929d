// Reading report files back into the station table.
#pragma once

#include <optional>
#include <string>

namespace peld {

struct RunState;

// Reads one report file into the station table and totals, then asks
// "ANOTHER ? (y/N)"; returns the next report's name, or none.
std::optional<std::string> ReadReportFile(RunState& state, const std::string& file_name);

}  // namespace peld
