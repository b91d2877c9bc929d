// Where a month of logs cannot add up to the whole logs however the period
// rule falls: a station numbered among the first 15 in one run and not in the
// other keeps a different line in its temp log (ingest/line_buffer.h), so two
// of its records alike in their first 60 characters are one record for pass 2
// in the run that buffers it (the second a duplicate) and two in the other.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ingest/period.h"
#include "ingest/station_table.h"

namespace peld {

struct FileChannels;

// A place in a log: its name and line, counted from 1 as a text editor counts.
struct LogLine {
    std::string file;
    long line = 0;
};

// A station whose two records, one after the other in both runs, are one
// record in `buffered_in` and two in `unbuffered_in` (the names of the runs:
// "the whole logs", "2026-11"); `more` such pairs of it follow in these runs.
struct BufferingBreak {
    std::string station;
    std::string buffered_in, unbuffered_in;
    int buffered_number = 0, unbuffered_number = 0;  // its station numbers there
    LogLine first, second;
    long more = 0;
};

// The whole logs record by record, each with the run it also belongs to (a
// month, a period, or none), numbered as pass 1 numbers the stations of
// each run.
class BufferingSums {
public:
    explicit BufferingSums(std::string whole);

    // The next record of the whole logs, in the order pass 1 reads them, at
    // `at`; `part`: the name of the other run it is in, empty for none. The
    // runs take their records in this order too.
    void Record(std::string_view record, const LogLine& at, const std::string& part);

    // What was found, by station and run in the order first met. A run whose
    // table goes past the limit of a run's (the 101st station) stops before
    // it counts anything, which the check says of its own: nothing is said of
    // its sums.
    std::vector<BufferingBreak> Breaks() const;

private:
    struct Last {
        std::string record;
        LogLine at;
        std::string part;
    };
    std::string whole_name_;
    StationTable whole_;
    std::map<std::string, StationTable> parts_;
    std::unordered_map<std::string, Last> last_;                        // by station, its latest record
    std::map<std::pair<std::string, std::string>, std::size_t> found_;  // (station, part) to breaks_
    std::vector<BufferingBreak> breaks_;
    std::string callsign_;  // scratch
};

// The logs read one after another as the whole logs' run, each record in the
// run of its month (no `period`) or in the period's run when it falls in
// `period`, by the period rule of the month-end. A log that cannot be read
// throws its Failure.
std::vector<BufferingBreak> FindBufferingBreaks(FileChannels& files, const std::vector<std::string>& logs,
                                                const std::optional<Period>& period, const std::string& whole_name);

}  // namespace peld
