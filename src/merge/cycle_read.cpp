#include "merge/cycle_read.h"

#include <new>

#include "errors/failure.h"
#include "errors/failure_numbers.h"
#include "ingest/progress.h"
#include "ingest/record_state.h"
#include "merge/station_periods.h"
#include "os/file_bytes.h"
#include "os/file_channel.h"
#include "os/sha256.h"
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

// Parts of a run of its own: nothing is shown (no observer of the progress)
// and nothing is asked: each file is read
// by one call and looked at before the next one is read. The station table,
// record counter and inside-report flag carry over from file to file as in a
// cycle.
// One file read as ReadReportFile reads it, its bytes digested as they are
// read. The opening refuses a file that is not a regular file (a pipe or a
// device, which the describing of it refuses too).
void ReadDigested(const ReportPass& pass, const std::string& name, std::vector<FileDigest>& digests) {
    OpenChannel(pass.files, kMainChannel, name, ChannelMode::Read);
    FileChannel& ch = Channel(pass.files, kMainChannel);
    Sha256Stream sha;
    ch.digest = &sha;
    ReadReportChannel(pass, ch);
    DigestRest(ch);
    digests.push_back({sha.Hex(), ch.digested});
    ch.digest = nullptr;
    CloseChannel(pass.files, kMainChannel);
}

}  // namespace

ReportTableRead ReadReportsAsCycle(const std::vector<std::string>& names, StationPeriods* periods,
                                   std::vector<FileDigest>* digests) {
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
            if (digests == nullptr)
                ReadReportFile(pass, names[r.file_index]);
            else
                ReadDigested(pass, names[r.file_index], *digests);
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
