// The limits of one run: how much a report cycle's table, a pass 1 and a temp
// log may hold before the run stops. Every reader, the check and the help
// texts take the numbers from here.
#pragma once

namespace peld {

// Stations in the table of one cycle: a further station fails with 9.
inline constexpr int kMaxStations = 100;

// The records of one pass 1 (over all its logs) and the lines of one temp log
// beyond which the run stops with the time-out.
inline constexpr float kLogRecordLimit = 100000;
inline constexpr float kTempLogLineLimit = 100000;

// A report cycle counts the records of all its report files together.
inline constexpr float kMaxReportRecords = 10000;

}  // namespace peld
