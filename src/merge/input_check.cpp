#include "merge/input_check.h"

#include <algorithm>
#include <new>

#include "errors/failure.h"
#include "errors/failure_numbers.h"
#include "history/history_file.h"
#include "ingest/station_table.h"
#include "merge/check_text.h"
#include "merge/connection_watch.h"
#include "merge/pass_check.h"
#include "merge/report_findings.h"
#include "os/file_channel.h"
#include "os/file_identity.h"
#include "os/sha256.h"
#include "os/work_folder.h"
#include "report/report_reader.h"
#include "text/counted_words.h"

namespace peld {

namespace {

// What the check carries from file to file, as a run carries it: the report
// cycle's reader and sums, the pass's connections.
struct Carried {
    ReportReader reader;
    StationTable sums;
    ConnectionWatch watch;
};

// Reads `name` with pass 1's reader on the read channel; the failure that
// opening it gives, else 0 (a failure while reading is the scan's).
int ReadAsLog(FileChannels& files, const std::string& name, ConnectionWatch* watch, LogScan& scan) {
    try {
        OpenChannel(files, kMainChannel, name, ChannelMode::Read);
    } catch (const Failure& f) {
        CloseAllChannels(files);
        return f.number;
    }
    scan = ScanLog(Channel(files, kMainChannel), watch);
    CloseAllChannels(files);
    return 0;
}

// `sources`: the logs the file's lines were copied from (a period's), which
// are what a conversion of its line ends must be made of; else none.
void CheckAsLog(FileCheck& file, const LogScan& scan, const std::vector<std::string>& sources) {
    const std::vector<std::string>& convert = sources.empty() ? std::vector<std::string>{file.name} : sources;
    file.failure = scan.failure;
    file.records = scan.records;
    file.stations = scan.stations;
    file.refused = scan.refused;
    file.first_time_stamp = scan.first_time_stamp;
    file.last_time_stamp = scan.last_time_stamp;
    // A log has at least one line that begins with a time stamp.
    file.kind = IsLog(scan) ? FileKind::Log : FileKind::Neither;
    AddJoinFindings(scan, convert, file.findings);
    if (scan.failure != 0)
        file.findings.push_back({Effect::Stops, "with failure " + std::to_string(scan.failure) + " after " +
                                                    CountedWords(scan.records, "record", "records") + " of it"});
    if (file.kind == FileKind::Neither) {
        file.other = OtherKindOf(file.name, scan.records);
        file.findings.push_back({Effect::CountsWrong, NotALogText(file.other) + "\na run counts nothing from it"});
        return;  // what it holds are no callsigns
    }
    AddRecordFindings(scan, file.findings);
}

void CheckAsReportFile(FileCheck& file, ReportScan& scan) {
    file.kind = FileKind::ReportFile;
    file.failure = scan.failure;
    file.records = scan.records;
    file.stations = scan.stations;
    for (Finding& f : scan.findings) file.findings.push_back(std::move(f));
    if (scan.overflow != ReportScan::Overflow::None)
        file.findings.push_back({Effect::Stops, "with failure " + std::to_string(scan.failure) + " at record " +
                                                    std::to_string(scan.records + 1) + " of it\n" +
                                                    (scan.overflow == ReportScan::Overflow::Totals
                                                         ? std::string("the totals")
                                                         : "the sums of " + QuotedText(scan.overflow_station)) +
                                                    " pass the largest number a report file's counter holds"});
    else if (scan.failure != 0)
        file.findings.push_back({Effect::Stops, "with failure " + std::to_string(scan.failure) + " after " +
                                                    CountedWords(scan.records, "record", "records") + " of it"});

    // Its history, as a batch that merges it would take it.
    std::string sha256;
    std::uint64_t size = 0;
    if (Sha256OfFile(file.name, sha256, size) != 0) return;
    HistoryLookup lookup = LoadHistoryBeside(file.name, sha256);
    if (lookup.state == HistoryState::Used)
        file.history = std::move(lookup.history);
    else if (lookup.state != HistoryState::None)
        file.history_note = lookup.message;
}

FileCheck CheckFile(FileChannels& files, const std::string& name, Carried& carried,
                    const std::vector<std::string>& sources, const LogScan* read = nullptr) {
    FileCheck file;
    file.name = name;
    if (read) {
        // A period's lines, read as they were copied: a log by its making.
        file.line_ends = read->line_ends;
        CheckAsLog(file, *read, sources);
        return file;
    }
    // The check reads a file more than once; a pipe or a device would give
    // its bytes to the first reading only, and the check would say wrong.
    if (FileIdentity id = IdentifyFile(name); id.exists && !id.is_regular && !id.is_folder) {
        file.kind = FileKind::Unreadable;
        file.findings.push_back(
            {Effect::Stops,
             "the check: it is not a regular file (a pipe or a device), which can be read only once\n"
             "check the file itself"});
        return file;
    }
    // The log reader tells its line ends, whatever the file is; a file whose
    // report reader finds START is a report file, any other is read as a log.
    // The pass's connections are followed through it on a copy, which goes
    // on only when the file is a log.
    LogScan scan;
    ConnectionWatch watch = carried.watch;
    watch.BeginFile(name);
    const int failure = ReadAsLog(files, name, &watch, scan);
    watch.EndFile(scan.warnings);
    if (failure != 0) {
        file.kind = FileKind::Unreadable;
        file.failure = failure;
        file.findings.push_back({Effect::Stops, "with failure " + std::to_string(failure) + ": it cannot be read"});
        return file;
    }
    file.line_ends = scan.line_ends;
    ReportScan report = ScanReportFile(files, name, carried.reader, carried.sums);
    if (report.start_found) {
        CheckAsReportFile(file, report);
        return file;
    }
    carried.watch = std::move(watch);
    CheckAsLog(file, scan, sources);
    return file;
}

}  // namespace

CheckResult CheckInputs(FileChannels& files, const std::vector<std::string>& names, const PeriodLines* period) {
    CheckResult result;
    Carried carried;  // one report cycle and one pass, from file to file
    if (period) {
        result.files.push_back(CheckFile(files, period->log, carried, period->sources, period->read));
        result.files.back().name = period->shown;
    }
    for (const std::string& name : names) result.files.push_back(CheckFile(files, name, carried, {}));
    CheckPasses(result, carried.sums);
    return result;
}

CheckResult CheckFiles(FileChannels& files, const std::vector<std::string>& names, const std::string& own_executable,
                       const PeriodLines* period) {
    CheckResult result = CheckInputs(files, names, period);
    // What a batch refuses of the sources, which a batch finds itself as it
    // describes its inputs (their digests are taken once there).
    CheckCountedTwice(result);
    CheckTempLogsInTheWay(result, files);

    result.folder = CurrentFolderPath();
    try {
        result.folder_files = ListEraseCandidates(files, own_executable);
    } catch (const Failure& f) {
        result.folder_findings.push_back({Effect::Stops, "with failure " + std::to_string(f.number) +
                                                             " at the erase step: the folder cannot be listed"});
    }
    return result;
}

bool WouldGoThrough(const CheckResult& result) {
    auto clear = [](const std::vector<Finding>& findings) {
        return std::all_of(findings.begin(), findings.end(),
                           [](const Finding& f) { return f.effect == Effect::Warning; });
    };
    if (!clear(result.logs.findings) || !clear(result.reports.findings) || !clear(result.folder_findings)) return false;
    return std::all_of(result.files.begin(), result.files.end(), [&](const FileCheck& f) { return clear(f.findings); });
}

}  // namespace peld
