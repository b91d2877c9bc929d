// Pass 1 over one log: its records, their callsigns, and the line buffer.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace peld {

struct RunState;

inline constexpr std::size_t kShortLine = 40;  // a record shorter than this is a short line

void SplitLog(RunState& state, const std::string& log_name);
// "DO YOU WISH TO PROCESS ANOTHER LOG? ": the next log's name, or none.
std::optional<std::string> AskAnotherLog(RunState& state);
// The column (1-based) after the first blank in columns 27 to 40, or none.
std::optional<std::size_t> FindCallsignStart(std::string_view record);

}  // namespace peld
