// The report files an export or page is made from: read, merged as a report
// cycle merges them, the minutes folded as the output step folds them, and
// each with its history.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "history/history.h"
#include "history/history_file.h"
#include "ingest/station_table.h"
#include "merge/command_result.h"
#include "merge/station_periods.h"

namespace peld {

struct MergedReports {
    StationTable merged;                // folded, without limits
    std::vector<std::string> warnings;  // without "peld: "
    std::string error;                  // without "peld: "; empty when loaded
};

// Each file's history as it was looked up (None, Used or Stale; Refused
// stops the load), for a caller that shows something of it: what it keeps is
// all that is kept of the file besides its part in `periods`.
using EachHistory = std::function<void(std::size_t file, const HistoryLookup& history)>;

// Reads every file, its history and all of them merged, any number of
// stations. Stops at the first file
// that cannot be read, has a history that cannot be used, or is not a report
// file. Each file counted more than once (see FindAllCountedTwice) is a
// warning: the counts are still those of a report cycle on the same files.
MergedReports LoadReports(const std::vector<std::string>& names, const EachHistory& each = {});

// Each file's part of the merge (the page's periods), by a reading of the
// files as a cycle again, once the merge is known: `periods` keeps the times
// of the stations it was asked to keep (see StationPeriods::KeepTimesOf).
// The error (without "peld: ") of the files' own reading, empty when read.
std::string LoadPeriods(const std::vector<std::string>& names, StationPeriods& periods);

// LoadReports for a command: each warning as a line of `result.err`; false
// when the files cannot be used, with the error said there and the status a
// refusal (4).
bool LoadReportsFor(const std::vector<std::string>& names, MergedReports& reports, CommandResult& result,
                    const EachHistory& each = {});

}  // namespace peld
