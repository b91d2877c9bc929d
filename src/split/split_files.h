// The files `peld split` writes: for each month (or day) the logs' lines of
// it, by the period rule (ingest/period_lines.h), in DIR/YYYY-MM.LOG
// (DIR/YYYY-MM-DD.LOG).
//
// A file that is there already is replaced only when the new one begins with
// all of its bytes (the log has grown since), kept when they are the same, and
// otherwise refused: a rotated log given alone would make a month file
// without the month's first half. Every file is decided before any is
// replaced, so a refusal replaces none.
#pragma once

#include <cstdint>
#include <string>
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
    std::string why;  // for Refused
};

struct SplitResult {
    std::vector<SplitFile> files;  // in the order their first lines came
    std::string error;             // a log could not be read or a file written: nothing replaced
    bool refused = false;          // a file was refused: nothing replaced
    // The last log's last line had no line end yet (the board is writing it):
    // it is left for a later split.
    bool unfinished_line = false;
};

// Splits the logs, read in the order given as one sequence, into `dir`.
SplitResult SplitLogs(const std::vector<std::string>& logs, SplitBy by, const std::string& dir);

}  // namespace peld
