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
#include "os/file_identity.h"
#include "text/command_line.h"

namespace peld {

struct MergedReports {
    StationTable merged;                // folded, without limits
    std::vector<std::string> warnings;  // without "peld: "; also what is counted all the same
    std::string error;                  // without "peld: "; empty when loaded
    // What would be counted wrongly, twice or over the same time, each line
    // without "peld: ": the files are refused when there is any.
    std::vector<std::string> refused;

    bool Loaded() const { return error.empty() && refused.empty(); }
};

// What a merge counts all the same, as a batch takes it: a file counted more
// than once (--allow-twice), sources that cover the same time
// (--allow-overlap), what the check says a run counts wrongly (--force: a
// counter that is no number, read as 0).
struct MergeAllowed {
    bool twice = false;
    bool overlap = false;
    bool force = false;
};

// The options of MergeAllowed, for a command's line: `own` followed by them.
std::vector<OptionSpec> WithMergeOptions(std::vector<OptionSpec> own);
MergeAllowed MergeAllowedBy(const CommandLine& line);

// Each file's history as it was looked up (None, Used or Stale; Refused
// stops the load), for a caller that shows something of it: what it keeps is
// all that is kept of the file besides its part in `periods`.
using EachHistory = std::function<void(std::size_t file, const HistoryLookup& history)>;

// Told once every file is read, before their histories are looked up, of
// the stations as read (the minutes not folded yet): for a caller that
// narrows what `periods` keeps before the checks of the files take their
// memory.
using OnceRead = std::function<void(const StationTable& read)>;

// Reads every file, its history and all of them merged, any number of
// stations. Stops at the first file that cannot be read, has a history that
// cannot be used, or is not a report file. Then refuses, unless `allowed`
// says to count them all the same (each then a warning), as a batch of the
// same files does: a counter that is no number, each file counted more than
// once (see FindAllCountedTwice), and sources that overlap in time (see
// FindOverlap). The counts are those of a report cycle on the same files.
// `periods`, when given, learns each file's part from the same reading, and
// is finished (StationPeriods::Finish) once the files are loaded.
// `followed`, when given, holds where each name leads and what it is, as the
// command's check of its outputs looked them up just before (CheckOutputs):
// the names are not looked up again.
MergedReports LoadReports(const std::vector<std::string>& names, const MergeAllowed& allowed = {},
                          const EachHistory& each = {}, StationPeriods* periods = nullptr,
                          const OnceRead& once_read = {}, const std::vector<FollowedName>* followed = nullptr);

// Each file's part of the merge (an export's periods), by a reading of the
// files as a cycle again, once the merge is known: `periods` keeps the times
// of the stations it was asked to keep (see StationPeriods::KeepTimesOf).
// The error (without "peld: ") of the files' own reading, empty when read.
std::string LoadPeriods(const std::vector<std::string>& names, StationPeriods& periods);

// LoadReports for a command: each warning as a line of `result.err`; false
// when the files cannot be used, with the error said there and the status a
// refusal (4).
bool LoadReportsFor(const std::vector<std::string>& names, MergedReports& reports, CommandResult& result,
                    const MergeAllowed& allowed, const EachHistory& each = {}, StationPeriods* periods = nullptr,
                    const OnceRead& once_read = {}, const std::vector<FollowedName>* followed = nullptr);

}  // namespace peld
