// Reading report files back into the station table.
#pragma once

#include <optional>
#include <string>

#include "ingest/limits.h"
#include "ingest/station_table.h"
#include "report/report_items.h"

namespace peld {

struct FileChannel;
struct FileChannels;
struct RecordState;
class ProgressReporter;

// The limit is tested before the record in hand is counted: with 10000
// records counted the 10001st is still taken in, the 10002nd stops the cycle.
constexpr bool PastReportRecordLimit(float records_counted) { return records_counted > kMaxReportRecords; }
// The same test against a table's own limit (see StationLimits).
constexpr bool PastReportRecordLimit(float records_counted, const StationLimits& limits) {
    return records_counted > limits.report_records;
}
static_assert(StationLimits{}.report_records == kMaxReportRecords, "a run's table holds the cycle's record limit");
// The record of a cycle that stops it, the 10002nd.
inline constexpr long kReportRecordStop = 10002;
static_assert(PastReportRecordLimit(static_cast<float>(kReportRecordStop - 1)) &&
              !PastReportRecordLimit(static_cast<float>(kReportRecordStop - 2)));

// Adds a record's numbers to a row (a station's, or the totals): a sum beyond
// the single-precision range fails with 6 (overflow), as a number beyond it
// does on reading; the row is then as it was before that counter.
void AddReportNumbers(Counters& row, const Counters& numbers);

// What the report reader does with the items of a file, told as it does it
// (a check collects it; a run passes none). Lines are counted from 1 in each
// file; every event has a no-op default.
class ReportReadObserver {
public:
    // Outside a report: START found, the `item`th item (from 1) of its line.
    virtual void StartFound(long /*line*/, int /*item*/) {}
    // Outside a report: an item dropped on the way to a START.
    virtual void ItemDropped(long /*line*/, const std::string& /*text*/) {}
    // A counter item whose text is no number: the reader takes it as 0.
    // `counter` is its place among the ten, from 0.
    virtual void NotANumber(long /*line*/, const std::string& /*record_text*/, std::size_t /*counter*/,
                            const std::string& /*text*/) {}
    // A record read, from the line its first item stands on; an END record
    // among them ends the report.
    virtual void RecordRead(long /*line*/, const ReportRecord& /*record*/) {}
    // A record whose last item is not followed by a line end: the next record
    // begins in the middle of a line.
    virtual void RecordEndsMidLine(long /*line*/, const ReportRecord& /*record*/) {}
    // An END record that was a station's: after it the reader dropped
    // `dropped` records' first items (at the start of their lines) up to a
    // second END record, the report's own, which it dropped too.
    virtual void StationCalledEnd(long /*line*/, long /*dropped*/) {}
    // The file ended inside the report begun at `start_line` (0: begun in an
    // earlier file): its next file goes on with that report.
    virtual void EndsInsideReport(long /*start_line*/) {}

protected:
    ~ReportReadObserver() = default;
};

// What the report reader keeps from one file to the next.
struct ReportReader {
    // Between a START and its END: a file that ends inside a report goes on
    // with the next file's items as part of that report.
    bool inside_report = false;
    ReportReadObserver* observer = nullptr;  // none in a run

    // Kept for the observer only, from the start of each file
    // (BeginReportFile).
    ItemPlace place;
    long start_line = 0;     // of the report begun in this file
    long end_line = 0;       // of the last END record, while outside a report after it
    long dropped_lines = 0;  // first items of lines dropped since that END
};

// A new file begins: its lines are counted from 1.
void BeginReportFile(ReportReader& reader);

// Told of each record as it is taken into the table: the station's number,
// or 0 for an END record (the totals), and the record's numbers. The page
// learns from it in which files each station was seen.
class ReportRecordObserver {
public:
    virtual void RecordTaken(int station, const Counters& numbers) = 0;

protected:
    ~ReportRecordObserver() = default;
};

// The parts of the run that reading a report file reads and writes. Each
// belongs to the run and must remain live while the file is read.
struct ReportPass {
    FileChannels& files;     // the report file on channel 1
    StationTable& stations;  // each record is added to its station or the totals
    RecordState& records;    // its counter counts the records read
    ReportReader& reader;
    ProgressReporter& progress;
    ReportRecordObserver* observer = nullptr;  // none in a run
};

// The next record of a report file: outside a report, items are dropped one
// at a time up to a START, and an END record ends the report. False at the
// end of the file. Item failures (62 past the end, 6 overflow) come through.
// The reader's observer, when it has one, is told what it does.
bool ReadNextReportRecord(FileChannel& ch, ReportReader& reader, ReportRecord& record);

// Reads one report file into the station table and totals.
void ReadReportFile(const ReportPass& pass, const std::string& file_name);
// The same over a file's bytes on a channel of the caller's (read from its
// start; pass.files is not used): for a reading that has the bytes at hand.
void ReadReportChannel(const ReportPass& pass, FileChannel& ch);

// What a report cycle's error 9 means, and what to do, for a merge that the
// report file `file` takes past the limit: "JUN.RPT takes the merge past 100
// stations (a report file holds at most 100); for the year use peld table,
// export or page on the months' report files".
std::string MergePastStationLimitText(const std::string& file);

}  // namespace peld
