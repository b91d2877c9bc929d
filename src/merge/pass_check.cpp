#include "merge/pass_check.h"

#include <algorithm>
#include <unordered_set>

#include "errors/failure.h"
#include "errors/failure_numbers.h"
#include "history/ledger.h"
#include "history/merge_inputs.h"
#include "ingest/log_format.h"
#include "ingest/station_table.h"
#include "ingest/temp_log_names.h"
#include "merge/check_text.h"
#include "os/file_channel.h"
#include "os/file_identity.h"
#include "report/fold_minutes.h"
#include "report/report_reader.h"

namespace peld {

namespace {

// Callsigns in the order met, each once.
class StationList {
public:
    explicit StationList(std::vector<std::string>& list) : list_(list), seen_(list.begin(), list.end()) {}
    bool Add(const std::string& callsign) {
        if (!seen_.insert(callsign).second) return false;
        list_.push_back(callsign);
        return true;
    }

private:
    std::vector<std::string>& list_;
    std::unordered_set<std::string> seen_;
};

int TempLogNameFailure(const std::string& callsign) {
    try {
        CheckDerivedFileName(callsign);
        return 0;
    } catch (const Failure& f) {
        return f.number;
    }
}

// Where a pass's station list passes the station limit: the failure-9 finding
// at the first station that finds the table full.
void StationLimit(PassCheck& pass, const std::vector<FileCheck>& files, FileKind kind, const char* what) {
    std::size_t stop = 0;
    while (stop < pass.stations.size() && !StationTableFull(stop)) ++stop;
    if (stop == pass.stations.size()) return;
    const std::string& first_over = pass.stations[stop];
    std::string where;
    for (const FileCheck& f : files)
        if (f.kind == kind && std::find(f.stations.begin(), f.stations.end(), first_over) != f.stations.end()) {
            where = f.name;
            break;
        }
    pass.findings.push_back(
        {Effect::Stops,
         "with failure " + std::to_string(kTooManyStations) + " at station " + std::to_string(stop + 1) + ", " +
             QuotedText(first_over) + " (in " + ShownText(where) + ")\n" +
             (kind == FileKind::ReportFile ? MergePastStationLimitText(ShownText(where))
                                           : "more than " + std::to_string(kMaxStations) + " stations in " + what)});
}

// The file that holds the record numbered `n` (from 1) of the files of a kind
// read one after the other.
std::string FileOfRecord(const std::vector<FileCheck>& files, FileKind kind, long n) {
    for (const FileCheck& f : files) {
        if (f.kind != kind) continue;
        if (n <= f.records) return f.name;
        n -= f.records;
    }
    return {};
}

void CheckLogPass(CheckResult& result) {
    PassCheck& pass = result.logs;
    StationList stations(pass.stations);
    for (const FileCheck& f : result.files) {
        if (f.kind != FileKind::Log) continue;
        pass.files += 1;
        pass.records += f.records;
        for (const std::string& s : f.stations) stations.Add(s);
    }
    if (PastLogRecordLimit(static_cast<float>(pass.records))) {
        pass.findings.push_back(
            {Effect::Stops, "with the time-out at record " + std::to_string(kLogRecordStop) + " (in " +
                                ShownText(FileOfRecord(result.files, FileKind::Log, kLogRecordStop)) + ")\nmore than " +
                                std::to_string(static_cast<long>(kLogRecordLimit)) + " records in one pass"});
    }
    StationLimit(pass, result.files, FileKind::Log, "one pass");
}

void CheckReportPass(CheckResult& result) {
    PassCheck& pass = result.reports;
    StationList stations(pass.stations);
    for (const FileCheck& f : result.files) {
        if (f.kind != FileKind::ReportFile) continue;
        pass.files += 1;
        pass.records += f.records;
        for (const std::string& s : f.stations) stations.Add(s);
    }
    // The last record is tested with all the others counted before it.
    if (pass.records > 0 && PastReportRecordLimit(static_cast<float>(pass.records - 1))) {
        pass.findings.push_back(
            {Effect::Stops, "with TOO MANY RECORDS at record " + std::to_string(kReportRecordStop) + " (in " +
                                ShownText(FileOfRecord(result.files, FileKind::ReportFile, kReportRecordStop)) +
                                ")\na cycle takes at most " + std::to_string(kReportRecordStop - 1) +
                                " records in one cycle"});
    }
    StationLimit(pass, result.files, FileKind::ReportFile, "one cycle");
}

// The output step folds the connect minutes of every row into hours; hours
// whose minutes do not fit in 32 bits stop it with 6.
void CheckFold(PassCheck& pass, const StationTable& sums) {
    auto folds = [](Counters row) {
        try {
            FoldMinutes(row[kHrs], row[kMns]);
            return true;
        } catch (const Failure&) {
            return false;
        }
    };
    std::string row;
    for (const Station& s : sums.stations)
        if (row.empty() && !folds(s.counters)) row = "of " + QuotedText(s.callsign);
    if (row.empty() && !folds(sums.totals)) row = "of the totals";
    if (row.empty()) return;
    pass.findings.push_back({Effect::Stops, "with failure " + std::to_string(kOverflow) +
                                                " at the output step\nthe connect time " + row +
                                                " is too large to be folded into hours"});
}

// What batch finds of the same files before any work: a file whose counts
// the files hold more than once (batch's own rule), and a report file whose
// history cannot be used.
bool CheckCountedTwiceOf(PassCheck& pass, const std::vector<FileCheck>& files, FileKind kind) {
    std::vector<MergeInput> inputs;
    for (const FileCheck& f : files) {
        if (f.kind != kind) continue;
        DescribedInput d = InputOf(f, kind == FileKind::ReportFile);
        if (!d.input) {
            // A file that cannot be read is a finding of its own already.
            if (d.history.state == HistoryState::Refused)
                pass.findings.push_back(
                    {Effect::Stops, "before any work in peld batch (status 4)\n" + ShownText(d.error)});
            continue;
        }
        inputs.push_back(std::move(*d.input));
    }
    const std::vector<CountedTwice> all = FindAllCountedTwice(inputs);
    for (const CountedTwice& twice : all)
        pass.findings.push_back({Effect::CountsWrong,
                                 ShownText(twice.message) + "\npeld batch refuses it (status 4) unless --allow-twice"});
    return !all.empty();
}

// What the ledger says of the logs as named, as a plain batch takes them:
// lines that two of them hold (counted twice; unless `whole_twice`, a log
// counted twice whole, which is said by its file already), and logs named
// out of time order.
void CheckLedgerOfLogs(PassCheck& pass, const std::vector<FileCheck>& files, bool whole_twice) {
    std::vector<LogFacts> logs;
    for (const FileCheck& f : files)
        if (f.kind == FileKind::Log) logs.push_back(f.facts);
    const std::optional<SharedLines> shared = whole_twice ? std::nullopt : FindSharedLines(logs);
    if (shared)
        pass.findings.push_back({Effect::CountsWrong, SharedLinesText(*shared, logs) +
                                                          "\npeld batch refuses them (status 4) unless --allow-twice"});
    const std::vector<std::size_t> order = TimeOrder(logs);
    if (!std::is_sorted(order.begin(), order.end()))
        pass.findings.push_back({Effect::CountsWrong, OutOfOrderText(logs, order) +
                                                          "\npeld batch refuses them (status 4) unless --force; with "
                                                          "a period it takes them in time order"});
}

}  // namespace

void CheckPasses(CheckResult& result, const StationTable& sums) {
    CheckLogPass(result);
    CheckReportPass(result);
    CheckFold(result.reports, sums);
}

void CheckCountedTwice(CheckResult& result) {
    const bool whole_twice = CheckCountedTwiceOf(result.logs, result.files, FileKind::Log);
    CheckLedgerOfLogs(result.logs, result.files, whole_twice);
    CheckCountedTwiceOf(result.reports, result.files, FileKind::ReportFile);
}

void CheckTempLogsInTheWay(CheckResult& result, FileChannels& files) {
    for (const std::string& callsign : result.logs.stations) {
        if (TempLogNameFailure(callsign) != 0) continue;
        if (!IdentifyName(callsign).exists) continue;
        int failure = 0;
        try {
            OpenTempLog(files, kTempLogChannel, callsign, ChannelMode::Read);
            CloseChannel(files, kTempLogChannel);
        } catch (const Failure& f) {
            CloseAllChannels(files);
            failure = f.number;
        }
        if (failure == 0)
            result.folder_findings.push_back(
                {Effect::CountsWrong, "a file named " + QuotedText(callsign) +
                                          " is here already\n"
                                          "a run adds that station's records to it and counts its old lines too"});
        else
            result.folder_findings.push_back(
                {Effect::Stops, "with failure " + std::to_string(failure) + " at the temp log of " +
                                    QuotedText(callsign) +
                                    "\nsomething of that name is here and cannot be a temp log"});
    }
}

}  // namespace peld
