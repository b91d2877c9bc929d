// Pass 1 over one log: its records, their callsigns, and the line buffer.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ingest/log_format.h"
#include "ingest/log_record.h"

namespace peld {

struct FileChannel;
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

// What pass 1 makes of each record of a log, told as it reads (a check
// collects it). The line ends, NULs and the Ctrl-Z come first, as the record
// reader meets them; then the record's own events; Record last. Every event
// has a no-op default.
// A record's stamp, read once for every observer of the reading: as it
// stands (StampOf), and read with its weekday and month in any case
// (StampTimeAnyCase), which is the same stamp when the first is one.
struct RecordStamp {
    std::optional<LineTime> as_written;
    std::optional<LineTime> any_case;
};

class Pass1Observer : public LogReadObserver {
public:
    // A record of fewer than kShortLine characters, which pass 1 shows and skips.
    virtual void ShortLine(std::string_view /*record*/) {}
    // A station's callsign (normalised) whose temp log name the file layer
    // refuses: the run stops with `failure` at it.
    virtual void CallsignRefused(const std::string& /*callsign*/, int /*failure*/) {}
    // A record pass 1 uses whose columns 1 to 24 hold no valid time stamp
    // (the weekday and month in any case): a connection that begins or ends
    // there takes its time from whatever stands in those columns.
    virtual void StampUnreadable(std::string_view /*record*/) {}
    // The record, what pass 1 makes of it, the normalised callsign of a
    // station's record (empty for any other), and its stamp.
    virtual void Record(std::string_view /*record*/, RecordUse /*use*/, const std::string& /*callsign*/,
                        const RecordStamp& /*stamp*/) {}

protected:
    ~Pass1Observer() = default;
};

// Pass 1's reading of a log without its writing: every record to its end,
// each told to `observer`, nothing added to a table and no temp log touched.
// Read failures come through (after the records before them were told).
void ObserveLog(FileChannel& ch, Pass1Observer& observer);

// The stamp of a record read with its weekday and month in any case
// ("MON JAN" as "Mon Jan"): none for a record without a valid one.
std::optional<std::string_view> StampAnyCase(std::string_view record);
// The time of that stamp: none for a record without a valid one.
std::optional<LineTime> StampTimeAnyCase(std::string_view record);
// The column (1-based) after the first blank in columns 27 to 40, or none
// (ingest/log_format.h).
std::optional<std::size_t> FindCallsignStart(std::string_view record);

}  // namespace peld
