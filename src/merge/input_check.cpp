#include "merge/input_check.h"

#include <algorithm>
#include <map>
#include <new>

#include "errors/failure.h"
#include "errors/failure_numbers.h"
#include "history/history_file.h"
#include "ingest/station_table.h"
#include "merge/check_text.h"
#include "merge/connection_watch.h"
#include "merge/pass_check.h"
#include "merge/report_findings.h"
#include "os/file_bytes.h"
#include "os/file_channel.h"
#include "os/file_identity.h"
#include "os/gzip_stream.h"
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

// The largest file whose bytes are held for one reading by both readers (a
// report file, a small log); a larger one is read on a channel by each
// reader, so that a batch's memory does not grow with its logs.
constexpr std::size_t kHeldBytes = 1u << 20;

// Reads `name` with pass 1's reader (its `bytes` when they are at hand, else
// on the read channel, taking the file's size and SHA-256 into `file` as it
// reads, past a Ctrl-Z to its end); the failure that opening it gives, else 0
// (a failure while reading is the scan's).
int ReadAsLog(FileChannels& files, const std::string& name, const std::string* bytes, ConnectionWatch* watch,
              LogScanWants wants, LogScan& scan, FileCheck& file) {
    if (bytes != nullptr) {
        // Opened all the same, so that `files` knows it as the operator's.
        try {
            OpenChannel(files, kMainChannel, name, ChannelMode::Read);
            CloseChannel(files, kMainChannel);
        } catch (const Failure& f) {
            CloseAllChannels(files);
            return f.number;
        }
        FileChannel ch = MemoryChannel(*bytes);
        scan = ScanLog(ch, watch, wants);
        return 0;
    }
    try {
        OpenChannel(files, kMainChannel, name, ChannelMode::Read);
    } catch (const Failure& f) {
        CloseAllChannels(files);
        return f.number;
    }
    FileChannel& ch = Channel(files, kMainChannel);
    Sha256Stream sha;
    ch.digest = &sha;
    scan = ScanLog(ch, watch, wants);
    try {
        if (scan.failure == 0) {
            DigestRest(ch);
            file.size = ch.digested;
            file.sha256 = sha.Hex();
        }
    } catch (const Failure&) {
        // Said by the describing of it, which reads it again for the words.
    }
    CloseAllChannels(files);
    return 0;
}

// `sources`: the logs the file's lines were copied from (a period's), which
// are what a conversion of its line ends must be made of; else none.
// `facts`: the scan's facts, to be taken rather than copied (8 bytes a
// record) when the scan is not wanted after.
void CheckAsLog(FileCheck& file, const LogScan& scan, const std::vector<std::string>& sources,
                LogFacts* facts = nullptr) {
    const std::vector<std::string>& convert = sources.empty() ? std::vector<std::string>{file.name} : sources;
    file.failure = scan.failure;
    file.records = scan.records;
    file.stations = scan.stations;
    file.refused = scan.refused;
    file.first_time_stamp = scan.first_time_stamp;
    file.last_time_stamp = scan.last_time_stamp;
    if (sources.empty()) {
        file.facts = facts ? std::move(*facts) : scan.facts;
        file.facts.name = file.name;
    }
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
    if (file.sha256.empty()) return;
    if (file.beside.state == HistoryState::Used)
        file.history = file.beside.history;
    else if (file.beside.report_damaged)
        // The file's own fault, said first: what else is found in it comes
        // from the old bytes at its end.
        file.findings.insert(file.findings.begin(), Finding(Effect::CountsWrong, ShownText(file.beside.message)));
    else if (file.beside.state != HistoryState::None)
        file.history_note = file.beside.message;
}

FileCheck CheckFile(FileChannels& files, const std::string& name, Carried& carried,
                    const std::vector<std::string>& sources, LogScanWants wants, const LogScan* read = nullptr) {
    FileCheck file;
    file.name = name;
    if (read) {
        // A period's lines, read as they were copied: a log by its making.
        file.line_ends = read->line_ends;
        CheckAsLog(file, *read, sources);
        return file;
    }
    // A pipe or a device would give its bytes to one reading only, and a run
    // reads a file the check has read.
    if (FileIdentity id = IdentifyFile(name); id.exists && !id.is_regular && !id.is_folder) {
        file.kind = FileKind::Unreadable;
        file.findings.push_back(
            {Effect::Stops,
             "the check: it is not a regular file (a pipe or a device), which can be read only once\n"
             "check the file itself"});
        return file;
    }
    // One reading of its bytes for both readers, its SHA-256 and its history;
    // a file too large to be held is read twice, by the log reader (which
    // takes its SHA-256 as it reads) and by the report reader.
    // A compressed log is read on a channel, which inflates it.
    FileRead whole{{}, kNotRegularFile};
    if (!files.inflate_gzip || !IsGzipName(name)) whole = ReadWholeFile(name, kHeldBytes);
    const std::string* bytes = whole.error == 0 ? &whole.bytes : nullptr;
    if (bytes != nullptr) {
        file.size = bytes->size();
        file.sha256 = Sha256Hex(*bytes);
    }

    // The log reader tells its line ends, whatever the file is; a file whose
    // report reader finds START is a report file, any other is read as a log.
    // The pass's connections are followed through it on a copy, which goes
    // on only when the file is a log.
    LogScan scan;
    ConnectionWatch watch = carried.watch;
    watch.BeginFile(name);
    const int failure = ReadAsLog(files, name, bytes, &watch, wants, scan, file);
    if (file.sha256.empty()) {
        // Not read to its end: its words, for a batch that describes it.
        if (int err = Sha256OfFile(name, file.sha256, file.size); err != 0)
            file.read_error = name + " cannot be read: " + ReadErrorText(err);
    }
    if (!file.sha256.empty()) file.beside = LoadHistoryBeside(name, file.sha256);
    watch.EndFile(scan.warnings);
    if (failure != 0) {
        file.kind = FileKind::Unreadable;
        file.failure = failure;
        file.findings.push_back({Effect::Stops, "with failure " + std::to_string(failure) + ": it cannot be read"});
        return file;
    }
    file.line_ends = scan.line_ends;
    file.records_sha256 = scan.records_sha256;
    // A file that is not held is read on a channel again by the report
    // reader, unless the log reader has seen all of it and no START in it:
    // then the report reader would find none, and leaves the reader and the
    // sums as they were.
    const bool may_hold_start = bytes != nullptr || scan.failure != 0 || scan.start_text;
    ReportScan report;
    if (may_hold_start) report = ScanReportFile(files, name, bytes, carried.reader, carried.sums);
    if (report.start_found) {
        CheckAsReportFile(file, report);
        return file;
    }
    carried.watch = std::move(watch);
    CheckAsLog(file, scan, sources, &scan.facts);
    return file;
}

}  // namespace

CheckResult CheckInputs(FileChannels& files, const std::vector<std::string>& names, const PeriodLines* period,
                        bool warnings) {
    CheckResult result;
    Carried carried;  // one report cycle and one pass, from file to file
    if (period) {
        result.files.push_back(CheckFile(files, period->log, carried, period->sources, {}, period->read));
        result.files.back().name = period->shown;
    }
    const std::size_t own = result.files.size();
    // A log named alone shares no line with another: its records are not
    // fingerprinted (a tenth of the check's reading).
    const LogScanWants wants{names.size() > 1, warnings};
    for (const std::string& name : names) result.files.push_back(CheckFile(files, name, carried, {}, wants));
    // A connection is the log's whose lines hold its BBS record.
    const std::map<std::string, DoubtfulConnections>& doubtful = carried.watch.Doubtful();
    for (std::size_t k = own; k < result.files.size(); ++k) {
        FileCheck& file = result.files[k];
        if (file.kind != FileKind::Log) continue;
        if (auto it = doubtful.find(file.name); it != doubtful.end()) file.doubtful = it->second;
    }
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

DescribedInput InputOf(const FileCheck& file, bool as_report) {
    DescribedInput d;
    if (file.sha256.empty()) {
        d.error = file.read_error.empty() ? file.name + " cannot be read" : file.read_error;
        return d;
    }
    MergeInput input = LogInputByName(file.name);
    input.file.size = file.size;
    input.file.sha256 = file.sha256;
    if (!as_report) {
        input.file.records_sha256 = file.records_sha256;
        d.input = std::move(input);
        return d;
    }
    input.file.kind = SourceKind::Report;
    d.history = file.beside;
    if (d.history.state == HistoryState::Refused) {
        d.error = d.history.message;
        return d;
    }
    input.history = d.history.history;
    d.input = std::move(input);
    return d;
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
