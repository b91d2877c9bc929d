// The activity of a batch's log sources, collected from the run itself: pass
// 2 tells each connection it counts (analysis/connection.h), and pass 1's
// records tell which log source each station's records came from, so that a
// connection is placed in the source whose lines hold its BBS record. Nothing
// here reads a connection's rule again: the hour, the credit and whether it
// ended are what pass 2 counted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "analysis/connection.h"
#include "history/activity.h"
#include "ingest/progress.h"

namespace peld {

// Places one counted connection in `activity`: by the hour of columns 12-13
// as the run reads them (unplaced_hour when they hold no digit or are no
// hour 0 to 23), by the weekday and day of the BBS record's stamp (unplaced
// when it has no valid one, in any case of its names), and by its credited
// minutes among the session lengths (unended, with no minutes, when it never
// ended).
void AddConnection(Activity& activity, const CountedConnection& connection);

// The minutes a connection is credited with, as the report's connect time
// adds them.
std::int64_t CreditedMinutes(const ConnectCredit& credit);

// Passes every progress event on to `next` and watches on the way which
// source pass 1's records come from and which station's temp log each goes
// to; told of pass 2's connections, it places each in its source.
class ActivityCollector final : public ProgressReporter, public ConnectionObserver {
public:
    // `sources`: the log sources of the run, in the order the run reads them.
    // `records_per_source`: when the run reads one log made of their lines
    // (a period's), the records each gave to it, in order; empty when the run
    // reads the sources' own logs one after another.
    ActivityCollector(ProgressReporter& next, std::size_t sources, std::vector<std::uint64_t> records_per_source = {});

    // One Activity per source, in order.
    const std::vector<Activity>& activities() const { return activities_; }

    void Counted(const CountedConnection& connection) override;

    void ReadingLog(std::string_view file_name) override;
    void ReadingLogLine(float records_read) override { next_.ReadingLogLine(records_read); }
    void LogRecordRead(std::string_view record) override;
    void ShortLine(std::string_view record) override { next_.ShortLine(record); }
    void NewStation(int number, std::string_view callsign) override { next_.NewStation(number, callsign); }
    void StationRecord(int station) override;
    void TempLogWritten(TempLogWrite write, int station, std::string_view callsign) override {
        next_.TempLogWritten(write, station, callsign);
    }
    void StationStarted(int station, std::string_view callsign) override { next_.StationStarted(station, callsign); }
    void Working(float records_read) override { next_.Working(records_read); }
    void DuplicateLines(float duplicates) override { next_.DuplicateLines(duplicates); }
    void UserConnects(float connects) override { next_.UserConnects(connects); }
    void ReadingReport(std::string_view file_name) override { next_.ReadingReport(file_name); }
    void ReportRecordRead(float records_read) override { next_.ReportRecordRead(records_read); }
    void FileRead() override { next_.FileRead(); }

private:
    // The source of a line of station `station`'s temp log, from 1.
    std::size_t SourceOf(int station, std::uint64_t line) const;

    ProgressReporter& next_;
    std::vector<Activity> activities_;
    std::vector<std::uint64_t> boundaries_;  // a period's: the records up to the end of each source
    std::size_t log_ = 0;                    // the source being read by pass 1 (its logs, one each)
    bool logs_begun_ = false;
    std::uint64_t records_ = 0;  // the records pass 1 has read
    std::size_t source_ = 0;     // the source of the record just read
    // Each station's records (by its number, from 1), as runs of one source
    // each, in the order pass 1 wrote them to its temp log. Kept only when
    // there are several sources.
    struct Run {
        std::size_t source;
        std::uint64_t records;
    };
    std::vector<std::vector<Run>> runs_;
};

}  // namespace peld
