// The files `peld split` writes: for each month (or day) the logs' lines of
// it, by the period rule (ingest/period_lines.h), in DIR/YYYY-MM.LOG
// (DIR/YYYY-MM-DD.LOG).
//
// The logs are taken in time order (each log's first stamped line; ties in
// the order given), and two logs that hold the same run of lines (a log named
// twice, a copy, an old copy beside the grown log) are refused before any
// file is made: the ledger decides both (history/ledger.h).
//
// A file that is there already is replaced only when the new one begins with
// all of its bytes (the log has grown since), kept when they are the same, and
// otherwise refused: a rotated log given alone would make a month file
// without the month's first half. Every file is decided before any is
// replaced, so a refusal replaces none. The caller holds the folder's lock
// (os/name_lock.h), so no other split changes a file between its decision
// and its replacement.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace peld {

enum class SplitBy { Month, Day };

enum class SplitOutcome {
    Written,    // a new file
    Extended,   // it was there, and the new one begins with all of it
    Unchanged,  // it was there with these very bytes
    Refused,    // it was there with other bytes (or is no file): kept
};

struct SplitFile {
    std::string name;  // DIR/2026-11.LOG
    std::uint64_t lines = 0;
    std::string first;  // columns 1 to 24 of its first and last line with a stamp
    std::string last;
    SplitOutcome outcome = SplitOutcome::Written;
    std::string why;        // for Refused
    bool replaced = false;  // a Written or Extended file was put in place
};

struct SplitResult {
    std::vector<SplitFile> files;  // in the order their first lines came
    // Refused before any file was made: two logs hold the same lines, a log
    // cannot be read (not there, no gzip, cut short). Nothing was replaced.
    std::string refusal;
    // A file could not be written: nothing was replaced, unless `replaced` of
    // the files says otherwise (the failure came while they were put in place).
    std::string error;
    bool refused = false;  // a file was refused: nothing replaced
    int signal = 0;        // an ending signal stopped it: `replaced` says what was done before
    // The last log's last line had no line end yet (the board is writing it):
    // it is left for a later split.
    std::string unfinished_log;
};

// Splits the logs into `dir`.
SplitResult SplitLogs(const std::vector<std::string>& logs, SplitBy by, const std::string& dir);

// Whether `name` is one a split writes: YYYY-MM.LOG or YYYY-MM-DD.LOG.
bool IsSplitFileName(std::string_view name);

}  // namespace peld
