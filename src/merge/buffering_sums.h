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
// each run. Asked for every record of a year of logs: the runs and files go
// by their index.
class BufferingSums {
public:
    // `whole`: the name of the whole logs' run; `files`: the logs' names.
    BufferingSums(std::string whole, std::vector<std::string> files);

    // The other runs, by their names ("2026-11"): the index Record takes.
    std::size_t Part(const std::string& name);
    static constexpr std::size_t kNoPart = static_cast<std::size_t>(-1);

    // The next record of the whole logs, in the order pass 1 reads them, at
    // line `line` of file `file`; `part`: the other run it is in (Part), or
    // kNoPart. The runs take their records in this order too.
    void Record(std::string_view record, std::size_t file, long line, std::size_t part);

    // What was found, by station and run in the order first met. A run whose
    // table goes past the limit of a run's (the 101st station) stops before
    // it counts anything, which the check says of its own: nothing is said of
    // its sums.
    std::vector<BufferingBreak> Breaks() const;

private:
    struct Last {
        std::string record;
        std::size_t file = 0;
        long line = 0;
        std::size_t part = kNoPart;
    };
    struct Found {
        int whole_number, part_number;
        std::size_t part;
        std::size_t first_file, second_file;
        long first_line, second_line;
        long more = 0;
    };
    std::string whole_name_;
    std::vector<std::string> files_;
    StationTable whole_;
    std::vector<std::string> part_names_;
    std::vector<StationTable> parts_;
    std::vector<Last> last_;                                    // by whole station number - 1, its latest record
    std::map<std::pair<int, std::size_t>, std::size_t> found_;  // (whole number, part) to breaks_
    std::vector<Found> breaks_;
    std::string callsign_;  // scratch
};

// The logs read one after another as the whole logs' run, each record in the
// run of its month (no `period`) or in the period's run when it falls in
// `period`, by the period rule of the month-end. A log that cannot be read
// throws its Failure.
std::vector<BufferingBreak> FindBufferingBreaks(FileChannels& files, const std::vector<std::string>& logs,
                                                const std::optional<Period>& period, const std::string& whole_name);

}  // namespace peld
