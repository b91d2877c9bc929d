#include "merge/cycle_read.h"

#include <new>

#include "errors/failure.h"
#include "errors/failure_numbers.h"
#include "ingest/progress.h"
#include "ingest/record_state.h"
#include "merge/station_periods.h"
#include "os/file_channel.h"
#include "report/report_reader.h"

namespace peld {

namespace {

// The reader tells of every counter that is no number; the run takes it as 0.
class NotANumberWatch final : public ReportReadObserver {
public:
    NotANumberWatch(std::vector<FileNotANumbers>& seen, const std::size_t& file) : seen_(seen), file_(file) {}
    void NotANumber(long line, const std::string& record_text, std::size_t counter, const std::string& text) override {
        if (!seen_.empty() && seen_.back().file == file_) {
            seen_.back().more += 1;
            return;
        }
        seen_.push_back({file_, {line, record_text, counter, text}, 0});
    }

private:
    std::vector<FileNotANumbers>& seen_;
    const std::size_t& file_;
};

}  // namespace

// Parts of a run of its own: nothing is shown (no observer of the progress)
// and nothing is asked: each file is read
// by one call and looked at before the next one is read. The station table,
// record counter and inside-report flag carry over from file to file as in a
// cycle.
ReportTableRead ReadReportsAsCycle(const std::vector<std::string>& names, StationPeriods* periods) {
    ReportTableRead r;
    NullProgress progress;
    FileChannels files;
    StationTable stations;
    stations.limits = kNoStationLimits;  // a year merges any number of stations and records
    RecordState records;
    ReportReader reader;
    NotANumberWatch watch(r.not_numbers, r.file_index);
    reader.observer = &watch;
    const ReportPass pass{files, stations, records, reader, progress, periods};
    try {
        for (r.file_index = 0; r.file_index < names.size(); ++r.file_index) {
            const float records_before = records.record_counter;
            if (periods != nullptr) periods->StartFile(r.file_index);
            ReadReportFile(pass, names[r.file_index]);
            if (records.record_counter == records_before) {
                r.fault = ReportFault::NoBlock;
                break;
            }
            if (reader.inside_report) {
                r.fault = ReportFault::Unclosed;
                break;
            }
        }
    } catch (const Failure& f) {
        r.fault = ReportFault::Failure;
        r.failure = f.number;
    } catch (const RecordLimit&) {
        r.fault = ReportFault::TooManyRecords;
    } catch (const std::bad_alloc&) {
        r.fault = ReportFault::Failure;
        r.failure = kOutOfMemory;
    }
    CloseAllChannels(files);
    if (r.fault == ReportFault::None) r.table = std::move(stations);
    return r;
}

}  // namespace peld
