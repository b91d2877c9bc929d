#include "merge/input_check.h"

#include <algorithm>
#include <new>
#include <string_view>
#include <unordered_set>

#include "errors/failure.h"
#include "errors/failure_numbers.h"
#include "history/history.h"
#include "history/history_file.h"
#include "history/history_json.h"
#include "history/merge_inputs.h"
#include "ingest/log_format.h"
#include "ingest/log_record.h"
#include "ingest/pass1.h"
#include "ingest/station_table.h"
#include "ingest/temp_log_names.h"
#include "merge/check_text.h"
#include "merge/connection_watch.h"
#include "merge/report_layout.h"
#include "os/byte_source.h"
#include "os/file_bytes.h"
#include "os/file_channel.h"
#include "os/file_identity.h"
#include "os/sha256.h"
#include "os/work_folder.h"
#include "report/fold_minutes.h"
#include "report/report_format.h"
#include "report/report_items.h"
#include "report/report_reader.h"
#include "report/summary_table.h"
#include "text/counted_words.h"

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

// Opens `name` for reading on the read channel, runs `read` over it and closes
// it; the failure of any of them is returned (0 when there was none).
template <typename Read>
int ReadFile(FileChannels& files, const std::string& name, Read read) {
    try {
        OpenChannel(files, kMainChannel, name, ChannelMode::Read);
        read(Channel(files, kMainChannel));
        CloseChannel(files, kMainChannel);
        return 0;
    } catch (const Failure& f) {
        CloseAllChannels(files);
        return f.number;
    } catch (const std::bad_alloc&) {
        CloseAllChannels(files);
        return kOutOfMemory;
    }
}

// What `sed 's/$/\r/'` makes of a file whose lines end in LF alone: a CR before
// every LF, and after a last line without one. `record` is the file's one
// record, every byte a run reads from it.
std::string WithCrBeforeLf(const std::string& record) {
    std::string out;
    out.reserve(record.size() + record.size() / 32 + 2);
    for (char c : record) {
        if (c == '\n') out += '\r';
        out += c;
    }
    if (!out.empty() && out.back() != '\n') out += '\r';
    return out;
}

// A shell word for a file name in a command to copy: as it is when it holds
// only characters the shell leaves alone, else in single quotes.
std::string ShellWord(const std::string& name) {
    bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               std::string_view("._-/+,:@%").find(c) != std::string_view::npos;
    });
    if (plain) return name;
    std::string out = "'";
    for (char c : name) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

int TempLogNameFailure(const std::string& callsign) {
    try {
        CheckDerivedFileName(callsign);
        return 0;
    } catch (const Failure& f) {
        return f.number;
    }
}

// Lines by their numbers: "line 3", "lines 3, 7 and 9", "lines 3, 7, 9, 12, 15
// and 4 more".
std::string LinesText(const LineList& lines) {
    if (lines.count == 1) return "line " + std::to_string(lines.first.front());
    std::string out = lines.count == 1 ? "line " : "lines ";
    for (std::size_t i = 0; i < lines.first.size(); ++i) {
        if (i > 0)
            out +=
                (i + 1 == lines.first.size() && lines.count == static_cast<long>(lines.first.size())) ? " and " : ", ";
        out += std::to_string(lines.first[i]);
    }
    if (lines.count > static_cast<long>(lines.first.size()))
        out += " and " + std::to_string(lines.count - static_cast<long>(lines.first.size())) + " more";
    return out;
}

// What a file that is no log is, from its first bytes (and, for what may be a
// history, its whole text). A file larger than a history may be is not looked
// into.
OtherKind OtherKindOf(const std::string& name) {
    FileRead read = ReadWholeFile(name, kMaxHistoryBytes);
    if (read.error != 0) return OtherKind::Unknown;
    const std::string_view bytes = std::string_view(read.bytes).substr(0, 64 * 1024);
    std::size_t text_end = bytes.find('\x1A');
    if (std::string_view(bytes.substr(0, text_end)).find_first_not_of('\0') == std::string_view::npos)
        return OtherKind::Empty;
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c < 32 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != 0x1A && c != 0x1B) || c == 127)
            return OtherKind::Binary;
    }
    if (std::size_t first = bytes.find_first_not_of(" \t\r\n"); first != std::string_view::npos && bytes[first] == '{')
        if (ParseHistory(read.bytes).history) return OtherKind::History;
    const std::string_view header =
        std::string_view(kSummaryHeader).substr(0, std::string_view(kSummaryHeader).find_last_not_of(' ') + 1);
    for (std::size_t at = bytes.find(header); at != std::string_view::npos; at = bytes.find(header, at + 1))
        if (at == 0 || bytes[at - 1] == '\n' || bytes[at - 1] == '\r') return OtherKind::SummaryTable;
    return OtherKind::Unknown;
}

std::string NotALogText(OtherKind other) {
    switch (other) {
        case OtherKind::Empty: return "it is empty";
        case OtherKind::SummaryTable: return "it is a summary table (the text a run prints), not a log";
        case OtherKind::History: return "it is a history (the sources of a report file), not a log";
        case OtherKind::Binary: return "it is a binary file, not a log";
        case OtherKind::Unknown: break;
    }
    return "it is neither a log nor a report file: no line begins with a time stamp";
}

// The command that converts the line ends of `names`, one line each: a CR
// before every LF by sed (for a file of LF-only lines) or by unix2dos, or by
// unix2dos alone (for a file of mixed line ends, where sed would double CRs).
std::string ConversionText(const std::vector<std::string>& names, bool by_sed) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string word = ShownText(ShellWord(names[i]));
        const std::string out = names.size() == 1 ? "NEW" : "NEW" + std::to_string(i + 1);
        const std::string unix2dos = "unix2dos -n " + word + " " + out;
        text += "\nconvert it first: " +
                (by_sed ? "sed 's/$/\\r/' " + word + " > " + out + "   (or: " + unix2dos + ")" : unix2dos);
    }
    return text;
}

// `sources`: the logs the file's lines were copied from (a period's), which
// are what a conversion of its line ends must be made of; else none.
// `scanned`: the scan a reading of the records made already (then it is not
// read again).
void CheckAsLog(FileChannels& files, FileCheck& file, ConnectionWatch& watch, const std::vector<std::string>& sources,
                const LogScan* scanned) {
    const std::vector<std::string>& convert = sources.empty() ? std::vector<std::string>{file.name} : sources;
    LogScan scan;
    std::string whole;  // a file without CRs: its one record, kept to be converted
    const bool lf_only = file.line_ends.lf_alone > 0 && file.line_ends.cr_lf == 0 && file.line_ends.cr_alone == 0;
    int failure = 0;
    if (scanned) {
        scan = *scanned;
    } else {
        watch.BeginFile(file.name);
        failure = ReadFile(files, file.name, [&](FileChannel& ch) { scan = ScanLog(ch, &watch); });
        watch.EndFile(scan.warnings);
    }
    if (lf_only && failure == 0 && scan.failure == 0) {
        // Read once more for the records' bytes, which the scan does not keep.
        ReadFile(files, file.name, [&](FileChannel& ch) {
            std::string record;
            while (!AtEnd(ch)) {
                ReadLogRecord(ch, record);
                whole += record;
            }
        });
    }
    if (failure == 0) failure = scan.failure;
    file.failure = failure;

    file.records = scan.records;
    file.stations = scan.stations;
    file.first_time_stamp = scan.first_time_stamp;
    file.last_time_stamp = scan.last_time_stamp;
    // A log has at least one line that begins with a time stamp; a file of
    // LF-only lines is one record that begins with the first line's.
    file.kind = scan.stamped > 0 ? FileKind::Log : FileKind::Neither;

    if (lf_only) {
        // What the converted log would hold, read by the same reader.
        std::optional<LogScan> after;
        try {
            FileChannel converted = MemoryChannel(WithCrBeforeLf(whole));
            std::string().swap(whole);
            after = ScanLog(converted);
            if (after->stamped > 0) file.kind = FileKind::Log;
        } catch (const std::bad_alloc&) {
            // Too large to convert in memory: the finding goes without it.
        }
        if (file.kind == FileKind::Log) {
            std::string text =
                "its lines end in LF alone\n"
                "a run reads the whole file as one single record" +
                ConversionText(convert, true);
            if (after)
                text += "\nconverted, it reads as " + CountedWords(after->records, "record", "records") + " of " +
                        CountedWords(static_cast<long>(after->stations.size()), "station", "stations");
            file.findings.push_back({Effect::CountsWrong, text, 1});
        }
    } else if (scan.joined_lines > 0 && file.kind == FileKind::Log) {
        file.findings.push_back({Effect::CountsWrong,
                                 CountedWords(scan.joined_lines, "line ends", "lines end") +
                                     " in LF alone\n"
                                     "a run joins each such line to the line after it" +
                                     ConversionText(convert, false),
                                 scan.first_joined_line});
    }
    if (failure != 0)
        file.findings.push_back({Effect::Stops, "with failure " + std::to_string(failure) + " after " +
                                                    CountedWords(scan.records, "record", "records") + " of it"});

    if (file.kind == FileKind::Neither) {
        file.other = OtherKindOf(file.name);
        file.findings.push_back({Effect::CountsWrong, NotALogText(file.other) + "\na run counts nothing from it"});
        return;  // what it holds are no callsigns
    }
    for (std::size_t i = 0; i < file.stations.size(); ++i)
        if (int n = TempLogNameFailure(file.stations[i]); n != 0)
            file.refused.push_back({file.stations[i], n, scan.station_lines[i]});
    if (!file.refused.empty()) {
        const RefusedCallsign& first = file.refused.front();
        file.findings.push_back(
            {Effect::Stops,
             "with failure " + std::to_string(first.failure) + " at the temp log of " + QuotedText(first.callsign),
             first.line});
    }
    for (std::size_t i = 0; i < file.stations.size(); ++i)
        if (IsReportEnd(file.stations[i]))
            file.findings.push_back(
                {Effect::CountsWrong,
                 "a station called END\nthe report file a run writes could not be read back: its reader takes that "
                 "station's line for the end of the report",
                 scan.station_lines[i]});
    if (scan.short_lines.count > 0)
        file.findings.push_back({Effect::Warning,
                                 CountedWords(scan.short_lines.count, "short line", "short lines") + " (under " +
                                     std::to_string(kShortLine) + " characters), which a run shows and skips" +
                                     (scan.short_lines.count > 1 ? ": " + LinesText(scan.short_lines) : ""),
                                 scan.short_lines.first.front()});
    if (scan.bad_stamps.count > 0)
        file.findings.push_back({Effect::Warning,
                                 CountedWords(scan.bad_stamps.count, "line", "lines") +
                                     " without a valid time stamp in columns 1 to 24" +
                                     (scan.bad_stamps.count > 1 ? ": " + LinesText(scan.bad_stamps) : "") +
                                     "\na connection that begins or ends there takes its day, hour and minute "
                                     "from whatever stands in those columns",
                                 scan.bad_stamps.first.front()});
    for (Finding& w : scan.warnings) file.findings.push_back(std::move(w));
}

void CheckAsReportFile(FileChannels& files, FileCheck& file, ReportReader& reader, ReportSums& sums) {
    ReportScan scan;
    ReportLayout layout;
    const bool inside_before = reader.inside_report;
    ReadFile(files, file.name, [&](FileChannel& ch) { layout = CheckReportLayout(ch, inside_before); });
    int failure = ReadFile(files, file.name, [&](FileChannel& ch) { scan = ScanReportFile(ch, reader, sums); });
    if (failure == 0) failure = scan.failure;
    file.failure = failure;
    file.kind = FileKind::ReportFile;
    file.records = scan.records;
    file.stations = scan.stations;
    for (Finding& f : layout.findings) file.findings.push_back(std::move(f));
    if (scan.overflow != ReportScan::Overflow::None)
        file.findings.push_back(
            {Effect::Stops,
             "with failure " + std::to_string(failure) + " at record " + std::to_string(scan.records + 1) + " of it\n" +
                 (scan.overflow == ReportScan::Overflow::Totals ? std::string("the totals")
                                                                : "the sums of " + QuotedText(scan.overflow_station)) +
                 " pass the largest number a report file's counter holds"});
    else if (failure != 0)
        file.findings.push_back({Effect::Stops, "with failure " + std::to_string(failure) + " after " +
                                                    CountedWords(scan.records, "record", "records") + " of it"});
    else if (reader.inside_report && layout.findings.empty())
        file.findings.push_back(
            {Effect::CountsWrong,
             "it ends inside a report, before its END record\n"
             "a run adds no totals from it, and reads a report file after it as part of this report",
             layout.start_line});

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

FileCheck CheckFile(FileChannels& files, const std::string& name, ReportReader& reader, ReportSums& sums,
                    ConnectionWatch& watch, const std::vector<std::string>& sources,
                    const PeriodLines::Read* read = nullptr) {
    FileCheck file;
    file.name = name;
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
    int failure = 0;
    if (read)
        file.line_ends = read->line_ends;
    else
        failure = ReadFile(files, name, [&](FileChannel& ch) { file.line_ends = CountLineEnds(ch); });
    if (failure != 0) {
        file.kind = FileKind::Unreadable;
        file.failure = failure;
        file.findings.push_back({Effect::Stops, "with failure " + std::to_string(failure) + ": it cannot be read"});
        return file;
    }
    bool report = false;
    ReadFile(files, name, [&](FileChannel& ch) { report = StartsAsReportFile(ch); });
    if (report)
        CheckAsReportFile(files, file, reader, sums);
    else
        CheckAsLog(files, file, watch, sources, read ? &read->scan : nullptr);
    return file;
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

// A file that stands in the current folder where a station's temp log goes
// would be appended to.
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
void CheckFold(PassCheck& pass, const ReportSums& sums) {
    auto folds = [](Counters row) {
        try {
            FoldMinutes(row[kHrs], row[kMns]);
            return true;
        } catch (const Failure&) {
            return false;
        }
    };
    std::string row;
    for (const Station& s : sums.table.stations)
        if (row.empty() && !folds(s.counters)) row = "of " + QuotedText(s.callsign);
    if (row.empty() && !folds(sums.table.totals)) row = "of the totals";
    if (row.empty()) return;
    pass.findings.push_back({Effect::Stops, "with failure " + std::to_string(kOverflow) +
                                                " at the output step\nthe connect time " + row +
                                                " is too large to be folded into hours"});
}

// What batch finds of the same files before any work: a file whose counts
// the files hold more than once (batch's own rule), and a report file whose
// history cannot be used.
void CheckCountedTwice(PassCheck& pass, const std::vector<FileCheck>& files, FileKind kind) {
    std::vector<MergeInput> inputs;
    for (const FileCheck& f : files) {
        if (f.kind != kind) continue;
        DescribedInput d = kind == FileKind::Log ? DescribeLogInput(f.name) : DescribeReportInput(f.name);
        if (!d.input) {
            // A file that cannot be read is a finding of its own already.
            if (d.history.state == HistoryState::Refused)
                pass.findings.push_back(
                    {Effect::Stops, "before any work in peld batch (status 4)\n" + ShownText(d.error)});
            continue;
        }
        inputs.push_back(std::move(*d.input));
    }
    for (const CountedTwice& twice : FindAllCountedTwice(inputs))
        pass.findings.push_back({Effect::CountsWrong,
                                 ShownText(twice.message) + "\npeld batch refuses it (status 4) unless --allow-twice"});
}

}  // namespace

bool LineEndCounter::Add(std::string_view piece) {
    // The line feeds counted in one sweep, the carriage returns found one by
    // one. A piece with a NUL in it (which the readers drop, so that CR NUL LF
    // is a CR LF) is taken byte by byte.
    if (ended_) return false;
    const std::size_t ctrl_z = piece.find('\x1A');
    const std::string_view text = piece.substr(0, ctrl_z);
    if (text.find('\0') != std::string_view::npos) {
        for (char c : text) {
            if (c == '\0') continue;
            if (c == '\n')
                (after_cr_ ? ends_.cr_lf : ends_.lf_alone) += 1;
            else if (after_cr_)
                ends_.cr_alone += 1;
            after_cr_ = c == '\r';
        }
    } else if (!text.empty()) {
        long pairs = 0;
        if (after_cr_) (text[0] == '\n' ? pairs : ends_.cr_alone) += 1;
        for (std::size_t cr = text.find('\r'); cr != std::string_view::npos; cr = text.find('\r', cr + 1)) {
            if (cr + 1 == text.size()) break;  // the next piece tells
            (text[cr + 1] == '\n' ? pairs : ends_.cr_alone) += 1;
        }
        ends_.cr_lf += pairs;
        ends_.lf_alone += static_cast<long>(std::count(text.begin(), text.end(), '\n')) - pairs;
        after_cr_ = text.back() == '\r';
    }
    ended_ = ctrl_z != std::string_view::npos;
    return !ended_;
}

LineEnds LineEndCounter::Finish() {
    if (after_cr_) ends_.cr_alone += 1;
    after_cr_ = false;
    return ends_;
}

LineEnds CountLineEnds(FileChannel& ch) {
    // A piece at a time, as a log is read here once more before it is scanned.
    LineEndCounter counter;
    for (;;) {
        std::string_view piece = Available(ch);
        if (piece.empty()) {
            if (!Refill(ch)) break;
            continue;
        }
        if (!counter.Add(piece)) {
            EndHere(ch);
            break;
        }
        Consume(ch, piece.size());
    }
    return counter.Finish();
}

void LogScanner::Record(std::string_view record) {
    LogScan& scan = scan_;
    const long line = line_;
    scan.records += 1;
    if (std::size_t lf = record.find('\n'); lf != std::string_view::npos) {
        if (scan.first_joined_line == 0)
            scan.first_joined_line =
                line +
                static_cast<long>(std::count(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(lf), '\r'));
        scan.joined_lines += std::count(record.begin(), record.end(), '\n');
    }
    // One reading of the stamp: a record of pass 1's length has it when
    // UsedStamp gives it.
    const std::optional<std::string_view> used = UsedStamp(record);
    const bool long_enough = record.size() >= kShortLine;
    if (used || (!long_enough && StampOf(record))) scan.stamped += 1;
    if (long_enough && !used) scan.bad_stamps.Add(line);
    if (const std::optional<std::string_view>& stamp = used) {
        if (!scan.first_time_stamp) scan.first_time_stamp = *stamp;
        scan.last_time_stamp = *stamp;
    }
    Pass1Record use = ClassifyRecord(record);
    callsign_.clear();
    if (use.use == RecordUse::ShortLine) scan.short_lines.Add(line);
    if (use.use == RecordUse::Station) {
        callsign_.assign(use.callsign_field);
        NormaliseCallsign(callsign_);
        if (seen_.insert(callsign_).second) {
            scan.stations.push_back(callsign_);
            scan.station_lines.push_back(line);
        }
    }
    if (watch_) watch_->Record(record, callsign_, line, scan.warnings);
    line_ += 1 + static_cast<long>(std::count(record.begin(), record.end(), '\n') +
                                   std::count(record.begin(), record.end(), '\r'));
}

LogScan LogScanner::Finish(int failure) {
    scan_.failure = failure;
    return std::move(scan_);
}

LogScan ScanLog(FileChannel& ch, ConnectionWatch* watch) {
    LogScanner scanner(watch);
    std::string record;
    try {
        while (!AtEnd(ch)) {
            ReadLogRecord(ch, record);
            scanner.Record(record);
        }
    } catch (const Failure& f) {
        return scanner.Finish(f.number);
    }
    return scanner.Finish();
}

bool StartsAsReportFile(FileChannel& ch) {
    try {
        return !AtEnd(ch) && ReadTextItem(ch) == kReportStart;
    } catch (const Failure&) {
        return false;
    }
}

ReportScan ScanReportFile(FileChannel& ch, ReportReader& reader, ReportSums& sums) {
    ReportScan scan;
    StationList stations(scan.stations);
    ReportRecord record;
    try {
        while (ReadNextReportRecord(ch, reader, record)) {
            const bool end = IsReportEnd(record.text);
            Counters* row = &sums.table.totals;
            if (!end) {
                NormaliseCallsign(record.text);
                auto [it, added] = sums.index.emplace(record.text, sums.table.stations.size());
                if (added) sums.table.stations.push_back({record.text, {}});
                row = &sums.table.stations[it->second].counters;
            }
            try {
                AddReportNumbers(*row, record.numbers);
            } catch (const Failure&) {
                scan.overflow = end ? ReportScan::Overflow::Totals : ReportScan::Overflow::Station;
                scan.overflow_station = record.text;
                throw;
            }
            scan.records += 1;
            if (!end) stations.Add(record.text);
        }
    } catch (const Failure& f) {
        scan.failure = f.number;
    }
    return scan;
}

CheckResult CheckInputs(FileChannels& files, const std::vector<std::string>& names, const PeriodLines* period) {
    CheckResult result;
    ReportReader reader;  // one report cycle: the flag and the sums go on from file to file
    ReportSums sums;
    ConnectionWatch watch;  // one pass: the connections go on from log to log
    if (period) {
        result.files.push_back(CheckFile(files, period->log, reader, sums, watch, period->sources, period->read));
        result.files.back().name = period->shown;
    }
    for (const std::string& name : names) result.files.push_back(CheckFile(files, name, reader, sums, watch, {}));
    CheckLogPass(result);
    CheckReportPass(result);
    CheckFold(result.reports, sums);
    return result;
}

CheckResult CheckFiles(FileChannels& files, const std::vector<std::string>& names, const std::string& own_executable,
                       const PeriodLines* period) {
    CheckResult result = CheckInputs(files, names, period);
    // What a batch refuses of the sources, which a batch finds itself as it
    // describes its inputs (their digests are taken once there).
    CheckCountedTwice(result.logs, result.files, FileKind::Log);
    CheckCountedTwice(result.reports, result.files, FileKind::ReportFile);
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
