// The records of a run of logs with the time each is counted at, and the
// records of one period copied out of them unchanged: what batch and check
// run on with --month, --from and --to, and what split writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ingest/log_format.h"
#include "ingest/period.h"

namespace peld {

struct FileChannels;

// One record of the logs, as the period rule sees it.
struct TimedRecord {
    std::size_t log = 0;    // which of the logs it is in
    std::string_view text;  // the record as pass 1 reads it
    // Its bytes in the log, NULs and line end included, so that records copied
    // one after another into a log are read back as the same records. A record
    // that a log's end cut (no CR after it) gets a CR LF here, so it stays a
    // record of its own before the next log's first one; the last log's last
    // record is left as it is.
    std::string_view bytes;
    // The time it is counted at (ingest/period.h); when the reading was asked
    // about one period, only as far as whether it is in it goes (PeriodRule).
    LineTime time;
    bool stamped = false;  // it has a stamp of its own (columns 1 to 24)
    // The file's physical end ended it, not a CR nor the Ctrl-Z that ends a
    // log: the board may still be writing it.
    bool cut = false;
    // The Ctrl-Z that ends the log ended it: a whole line without its line end.
    bool end_mark = false;
    std::optional<LineTime> own;  // its own stamp (StampOf), when `stamped`
    // Its own stamp was set aside as an outlier; it jumped at the end of the
    // logs and no line kept it yet (PeriodRule::Counted).
    bool outlier = false, unconfirmed = false;
    std::int64_t own_seconds = 0;  // SecondsOf(*own): taken once for all that ask it
};

// A log file as the reading of its records took it whole: its size and
// SHA-256, of every byte it holds (after its first Ctrl-Z too).
struct LogFileDigest {
    std::uint64_t size = 0;
    std::string sha256;
};

// Reads the records of one log on channel 1 of `files`, by the record rule,
// and hands each (as pass 1 reads it) to `each`, which says whether to go on.
// A log that cannot be read throws its Failure (the channel is closed again).
void ReadLogRecords(FileChannels& files, const std::string& name, const std::function<bool(std::string_view)>& each);

// A connection still open after the last record of the logs (PeriodRule's
// OpenNow), by the log and the record of it that its BBS record is.
struct OpenAtEnd {
    std::string station;
    LineTime start;
    std::size_t log = 0;
    std::uint64_t record = 0;  // in its log, from 1
};

// Reads the logs one after another as one sequence, on channel 1 of `files`,
// by the record rule, and hands every record with its time (PeriodRule) to
// `each`, in order. Records before the first stamp take its time, which is
// looked for first (a short read: it is near the start of any log). Logs without any
// stamp hand over nothing. With `whole`, each log's digest is taken as it is
// read, one for each log in order; with `open`, the connections still open
// after the last record; with `asked`, the times are asked only as to
// whether they fall in that period (PeriodRule). A log that cannot be read
// throws its Failure (the channel is closed again).
void ReadTimedRecords(FileChannels& files, const std::vector<std::string>& logs,
                      const std::function<void(const TimedRecord&)>& each, std::vector<LogFileDigest>* whole = nullptr,
                      std::vector<OpenAtEnd>* open = nullptr, const std::optional<Period>& asked = std::nullopt);

// The first record of each log that has a stamp of its own, by a short read
// of each (it is near the start of any log): none for a log without one.
std::vector<std::optional<LineTime>> FirstStampsOf(FileChannels& files, const std::vector<std::string>& logs);

// What one log gave to a period: its records, and columns 1 to 24 of the
// first and last of them that have a stamp (empty when none has).
struct PeriodTaken {
    std::uint64_t records = 0;
    std::string first;
    std::string last;
};

// Hands every record of `period` to `write` (its bytes to copy), in order, and
// tells what each log gave; every record of the logs, in the period or not,
// to `every` when it is given, and the connections open at the end to `open`.
std::vector<PeriodTaken> CopyPeriod(FileChannels& files, const std::vector<std::string>& logs, const Period& period,
                                    const std::function<void(const TimedRecord&)>& write,
                                    std::vector<LogFileDigest>* whole = nullptr,
                                    const std::function<void(const TimedRecord&)>& every = {},
                                    std::vector<OpenAtEnd>* open = nullptr);

// "2026-11" for a whole month, "2026-11-03 to 2026-11-20" for days, with
// "the start" or "the end" for an open end.
std::string PeriodText(const Period& period);

}  // namespace peld
