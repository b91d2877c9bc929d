// Pass 1 over one log: its records, their callsigns, and the line buffer.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace peld {

struct FileChannels;
struct LineBuffer;
struct RecordState;
struct StationTable;
class ProgressReporter;

// What pass 1 makes of one record: a short line, a record it drops (a "Rest"
// or "Quit" event, or no callsign start), or a station's record with its raw
// callsign field (six characters from the callsign start, fewer where the
// record ends sooner), which FindOrAddStation normalises.
enum class RecordUse { ShortLine, Dropped, Station };
struct Pass1Record {
    RecordUse use;
    std::string_view callsign_field;  // within the record; empty unless a station's
};
Pass1Record ClassifyRecord(std::string_view record);

// The parts of the run that pass 1 reads and writes. Each belongs to the run
// and must remain live while the pass runs.
struct Pass1 {
    FileChannels& files;     // the log on channel 1, the temp logs on channel 3
    StationTable& stations;  // every callsign met is added
    LineBuffer& line_buffer;
    RecordState& records;  // counted on over the logs; the current record
    ProgressReporter& progress;
};

void SplitLog(const Pass1& pass, const std::string& log_name);
// The column (1-based) after the first blank in columns 27 to 40, or none
// (ingest/log_format.h).
std::optional<std::size_t> FindCallsignStart(std::string_view record);

}  // namespace peld
