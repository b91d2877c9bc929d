/*
 * Reads each input as a run would and gathers, as findings, what would stop the run or make it
 * count wrongly. CheckFiles drives it: CheckFile settles a file's kind and sends it to the log or
 * the report reader, and the pass checks then work on the joined records and stations of one kind.
 * The report reader's state and sums are shared by the report files, so the order of the names
 * matters. The pass checks use the kinds, counts and station lists that CheckFile fills in, so
 * they must come after it. A failure thrown while a file is read becomes a number in its result,
 * and the next file is still checked.
 */
#include "check/file_check.h"

#include <algorithm>
#include <new>
#include <string_view>
#include <unordered_set>

#include "check/check_report.h"
#include "ingest/temp_log_names.h"
#include "os/file_channel.h"
#include "os/file_identity.h"
#include "os/work_folder.h"
#include "errors/failure.h"
#include "errors/failure_numbers.h"
#include "ingest/log_format.h"
#include "ingest/log_record.h"
#include "ingest/split_log.h"
#include "ingest/station_table.h"
#include "history/history.h"
#include "history/merge_inputs.h"
#include "report/fold_minutes.h"
#include "report/report_format.h"
#include "report/report_items.h"
#include "report/report_reader.h"
#include "text/counted_words.h"

namespace peld {

namespace {

// Callsigns in the order met, each once.
class StationList {
public:
    // The set starts with what the list already holds, so a list handed over half full gets no
    // duplicates. The list is held by reference and must outlive this object.
    explicit StationList(std::vector<std::string>& list) : list_(list), seen_(list.begin(), list.end()) {}
    void Add(const std::string& callsign) {
        // The set answers whether the callsign is new, and the vector keeps the order of first
        // meeting, which the station limit and its message depend on.
        if (seen_.insert(callsign).second) list_.push_back(callsign);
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
        // A throw skips the CloseChannel above, and the next file is opened on the same channel,
        // so it has to be freed here.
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
    // Room for about one added CR in 32 bytes; a file of shorter lines only makes the string grow
    // again.
    out.reserve(record.size() + record.size() / 32 + 2);
    for (char c : record) {
        if (c == '\n') out += '\r';
        out += c;
    }
    // The loop has already dealt with a final LF. "A\nB" becomes "A\r\nB\r", and an empty input
    // stays empty. An LF that already had a CR would get a second one, so this is for input
    // without CRs.
    if (!out.empty() && out.back() != '\n') out += '\r';
    return out;
}

// A shell word for a file name in a command to copy: as it is when it holds
// only characters the shell leaves alone, else in single quotes.
std::string ShellWord(const std::string& name) {
    // An empty name is not plain, because unquoted it would vanish from the command; it comes out
    // as ''.
    bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               std::string_view("._-/+,:@%").find(c) != std::string_view::npos;
    });
    if (plain) return name;
    std::string out = "'";
    for (char c : name) {
        // Nothing can be escaped inside single quotes, so the quotes are closed, an escaped quote
        // is written and they are opened again: it's becomes 'it'\''s'.
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

// Turns the throw of CheckDerivedFileName into a number, 0 for an accepted name, so that callers
// can go through a whole station list without stopping at the first refusal.
int TempLogNameFailure(const std::string& callsign) {
    try {
        CheckDerivedFileName(callsign);
        return 0;
    } catch (const Failure& f) {
        return f.number;
    }
}

// Needs file.line_ends counted beforehand. The file is scanned as it stands, and one with LF alone
// is scanned again as a converted copy in memory, since only then do its lines show. The kind may
// change on the way, so the findings that depend on it come after that.
void CheckAsLog(FileChannels& files, FileCheck& file) {
    LogScan scan;
    std::string whole;  // a file without CRs: its one record, kept to be converted
    // One CR anywhere makes this false, and such a file is judged by its joined lines further
    // down. A file without any line end is not lf_only either.
    const bool lf_only = file.line_ends.lf_alone > 0 && file.line_ends.cr_lf == 0 && file.line_ends.cr_alone == 0;
    // ScanLog catches a Failure itself and returns what it had counted, so scan is filled in even
    // when the log breaks off. If the file cannot be opened, scan stays empty.
    int failure = ReadFile(files, file.name, [&](FileChannel& ch) { scan = ScanLog(ch); });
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
    // A failure of opening or closing comes first; the scan's own number is taken only when there
    // was none.
    if (failure == 0) failure = scan.failure;
    file.failure = failure;

    file.records = scan.records;
    file.stations = scan.stations;
    file.first_time_stamp = scan.first_time_stamp;
    file.last_time_stamp = scan.last_time_stamp;
    // Stations alone decide: a file with many records but none that names a station is Neither,
    // and so is an empty one.
    file.kind = scan.stations.empty() ? FileKind::Neither : FileKind::Log;

    if (lf_only) {
        // What the converted log would hold, read by the same reader.
        std::optional<LogScan> after;
        try {
            FileChannel converted = MemoryChannel(WithCrBeforeLf(whole));
            // Gives the original's buffer back before the scan, which clear() need not do, so a
            // large file is not held here beside its converted copy.
            std::string().swap(whole);
            after = ScanLog(converted);
            // Read as one record, the file may have shown no station and been set to Neither
            // above. The converted lines can raise it to a log but do not take that kind away.
            if (!after->stations.empty()) file.kind = FileKind::Log;
        } catch (const std::bad_alloc&) {
            // Too large to convert in memory: the finding goes without it.
        }
        // A file without stations even after conversion gets no advice on line ends; the Neither
        // finding at the end speaks for it.
        if (file.kind == FileKind::Log) {
            const std::string word = ShownText(ShellWord(file.name));
            std::string text =
                "its lines end in LF alone\n"
                "a run reads the whole file as one single record\n"
                "convert it first: sed 's/$/\\r/' " +
                word + " > NEW   (or: unix2dos -n " + word + " NEW)";
            if (after)
                text += "\nconverted, it reads as " + CountedWords(after->records, "record", "records") + " of " +
                        CountedWords(static_cast<long>(after->stations.size()), "station", "stations");
            file.findings.push_back({Effect::CountsWrong, text});
        }
    } else if (scan.joined_lines > 0 && file.kind == FileKind::Log) {
        // Here the line ends are mixed: each LF still inside a record marks a line that ran into
        // the next. As the other branch of lf_only, this keeps a file from getting two findings
        // about its line ends.
        file.findings.push_back({Effect::CountsWrong, CountedWords(scan.joined_lines, "line ends", "lines end") +
                                                          " in LF alone\n"
                                                          "a run joins each such line to the line after it\n"
                                                          "convert it first: unix2dos -n " +
                                                          ShownText(ShellWord(file.name)) + " NEW"});
    }
    if (failure != 0)
        file.findings.push_back({Effect::Stops, "with failure " + std::to_string(failure) + " after " +
                                                    CountedWords(scan.records, "record", "records") + " of it"});

    for (const std::string& callsign : file.stations)
        if (int n = TempLogNameFailure(callsign); n != 0) file.refused.push_back({callsign, n});
    // The refused callsigns are all kept in file.refused, but the finding names only the first one
    // met, with its own failure number.
    if (!file.refused.empty()) {
        const RefusedCallsign& first = file.refused.front();
        file.findings.push_back({Effect::Stops, "with failure " + std::to_string(first.failure) +
                                                    " at the temp log of " + QuotedText(first.callsign)});
    }
    if (file.kind == FileKind::Neither)
        file.findings.push_back(
            {Effect::CountsWrong, "it is neither a log nor a report file\na run counts nothing from it"});
}

// The reader and the sums belong to the whole cycle: what this file adds stays in them for the
// next one. Each report file must therefore be checked once, in the order a run would read it.
void CheckAsReportFile(FileChannels& files, FileCheck& file, ReportReader& reader, ReportSums& sums) {
    ReportScan scan;
    int failure = ReadFile(files, file.name, [&](FileChannel& ch) { scan = ScanReportFile(ch, reader, sums); });
    if (failure == 0) failure = scan.failure;
    file.failure = failure;
    file.kind = FileKind::ReportFile;
    file.records = scan.records;
    file.stations = scan.stations;
    // An overflow also leaves a failure number, so it is tested first to get the fuller message.
    // The record that overflowed was not counted, hence the + 1: after 4 good records the message
    // says record 5. An unfinished report is mentioned only when reading went well, since a
    // failure can break off inside one too.
    if (scan.overflow != ReportScan::Overflow::None)
        file.findings.push_back({Effect::Stops, "with failure " + std::to_string(failure) + " at record " +
                                                    std::to_string(scan.records + 1) + " of it\n" +
                                                    (scan.overflow == ReportScan::Overflow::Totals
                                                         ? std::string("the totals")
                                                         : "the sums of " + QuotedText(scan.overflow_station)) +
                                                    " pass the largest number a report file's counter holds"});
    else if (failure != 0)
        file.findings.push_back({Effect::Stops, "with failure " + std::to_string(failure) + " after " +
                                                    CountedWords(scan.records, "record", "records") + " of it"});
    else if (reader.inside_report)
        file.findings.push_back(
            {Effect::CountsWrong,
             "it ends inside a report, before its END record\n"
             "a run adds no totals from it, and reads a report file after it as part of this report"});
}

FileCheck CheckFile(FileChannels& files, const std::string& name, ReportReader& reader, ReportSums& sums) {
    FileCheck file;
    file.name = name;
    // The check reads a file more than once; a pipe or a device would give
    // its bytes to the first reading only, and the check would say wrong.
    if (FileIdentity id = IdentifyFile(name); id.exists && !id.is_regular && !id.is_folder) {
        // No failure number is set here: the command's messages take an unreadable file with
        // failure 0 to be one that is not a regular file.
        file.kind = FileKind::Unreadable;
        file.findings.push_back(
            {Effect::Stops, "the check: it is not a regular file (a pipe or a device), which can be read only once\n"
                            "check the file itself"});
        return file;
    }
    // A missing file and a folder pass the test above, so that this first reading supplies their
    // failure number.
    int failure = ReadFile(files, name, [&](FileChannel& ch) { file.line_ends = CountLineEnds(ch); });
    if (failure != 0) {
        file.kind = FileKind::Unreadable;
        file.failure = failure;
        file.findings.push_back({Effect::Stops, "with failure " + std::to_string(failure) + ": it cannot be read"});
        return file;
    }
    // The file is opened afresh because counting the line ends read it to its end. If this reading
    // fails, report stays false and CheckAsLog meets and records the failure.
    bool report = false;
    ReadFile(files, name, [&](FileChannel& ch) { report = StartsAsReportFile(ch); });
    if (report)
        CheckAsReportFile(files, file, reader, sums);
    else
        CheckAsLog(files, file);
    return file;
}

// Where a pass's station list passes the station limit: the failure-9 finding
// at the first station that finds the table full.
void StationLimit(PassCheck& pass, const std::vector<FileCheck>& files, FileKind kind, const char* what) {
    // stop is the number of stations already in the table when the next one comes. If the table
    // held 3, a list of 4 would stop at index 3 and be reported as station 4, while a list of
    // exactly 3 runs to its end and gives no finding.
    std::size_t stop = 0;
    while (stop < pass.stations.size() && !StationTableFull(stop)) ++stop;
    if (stop == pass.stations.size()) return;
    const std::string& first_over = pass.stations[stop];
    std::string where;
    // pass.stations was joined in this same file order, so the first file of the kind that lists
    // the callsign is the one that brought it in.
    for (const FileCheck& f : files)
        if (f.kind == kind && std::find(f.stations.begin(), f.stations.end(), first_over) != f.stations.end()) {
            where = f.name;
            break;
        }
    pass.findings.push_back({Effect::Stops, "with failure " + std::to_string(kTooManyStations) + " at station " +
                                                std::to_string(stop + 1) + ", " + QuotedText(first_over) +
                                                " (in " + ShownText(where) + ")\nmore than " +
                                                std::to_string(kMaxStations) + " stations in " + what});
}

// The file that holds the record numbered `n` (from 1) of the files of a kind
// read one after the other.
std::string FileOfRecord(const std::vector<FileCheck>& files, FileKind kind, long n) {
    for (const FileCheck& f : files) {
        if (f.kind != kind) continue;
        if (n <= f.records) return f.name;
        // From here n counts from the start of the next file. With files of 100 and 50 records,
        // record 120 becomes 20 and lies in the second; a number past the last record gives an
        // empty name.
        n -= f.records;
    }
    return {};
}

// Joins the logs in argument order, a station found in several of them counting once, and tests
// the totals against the limits of one pass. The current folder is looked at last, because that
// needs the joined station list.
void CheckLogPass(CheckResult& result, FileChannels& files) {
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
                                ShownText(FileOfRecord(result.files, FileKind::Log, kLogRecordStop)) +
                                ")\nmore than " +
                                std::to_string(static_cast<long>(kLogRecordLimit)) + " records in one pass"});
    }
    StationLimit(pass, result.files, FileKind::Log, "one pass");

    // A file that stands where a station's temp log goes would be appended to.
    for (const std::string& callsign : pass.stations) {
        // A name that is refused already has a finding at its file, and looking for it in the
        // folder would only add a second.
        if (TempLogNameFailure(callsign) != 0) continue;
        if (!IdentifyName(callsign).exists) continue;
        int failure = 0;
        try {
            // The opening is a trial, closed again at once: its outcome decides whether the old
            // file would be added to or would stop the run.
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

// Works like the log pass on the report files, but with the record limit of a cycle, which is
// tested differently.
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
        // In a pass of 10 records the value tested is 9. The test for more than 0 keeps a check
        // without report files from testing -1.
        pass.findings.push_back({Effect::Stops, "with TOO MANY RECORDS at record " + std::to_string(kReportRecordStop) +
                                                    " (in " +
                                                    ShownText(FileOfRecord(result.files, FileKind::ReportFile,
                                                                           kReportRecordStop)) +
                                                    ")\na cycle takes at most " + std::to_string(kReportRecordStop - 1) +
                                                    " records in one cycle"});
    }
    StationLimit(pass, result.files, FileKind::ReportFile, "one cycle");
}

// The output step folds the connect minutes of every row into hours; hours
// whose minutes do not fit in 32 bits stop it with 6.
void CheckFold(PassCheck& pass, const ReportSums& sums) {
    // The row is taken by value, so the trial folding leaves the sums as they were.
    auto folds = [](Counters row) {
        try {
            FoldMinutes(row[kHrs], row[kMns]);
            return true;
        } catch (const Failure&) {
            return false;
        }
    };
    std::string row;
    // row is both the text for the message and the sign that a row was found: once it is set, no
    // further station is tried. The totals are tried only when every station's row can be folded,
    // so one finding names one row.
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
    // Only files of one kind are compared with each other; CheckFiles calls this once for the logs
    // and once for the report files.
    std::vector<MergeInput> inputs;
    for (const FileCheck& f : files) {
        if (f.kind != kind) continue;
        DescribedInput d = kind == FileKind::Log ? DescribeLogInput(f.name) : DescribeReportInput(f.name);
        // A file that could not be described is left out of the comparison. It gets a finding here
        // only when its history was refused.
        if (!d.input) {
            // A file that cannot be read is a finding of its own already.
            if (d.history.state == HistoryState::Refused)
                pass.findings.push_back({Effect::Stops, "before any work in peld batch (status 4)\n" + ShownText(d.error)});
            continue;
        }
        inputs.push_back(std::move(*d.input));
    }
    for (const CountedTwice& twice : FindAllCountedTwice(inputs))
        pass.findings.push_back({Effect::CountsWrong, ShownText(twice.message) +
                                                          "\npeld batch refuses it (status 4) unless --allow-twice"});
}

}  // namespace

// A CR cannot be judged until the next byte is seen, so it is held in after_cr for one step. In
// "a\r\nb\nc\rd\r" this counts one CR LF, one LF alone and two CRs alone. In "\r\r\n" the first CR
// is alone and the second belongs to the LF.
LineEnds CountLineEnds(FileChannel& ch) {
    LineEnds ends;
    bool after_cr = false;
    for (int c = NextByte(ch); c >= 0; c = NextByte(ch)) {
        if (c == '\n') {
            if (after_cr)
                ends.cr_lf += 1;
            else
                ends.lf_alone += 1;
        } else if (after_cr) {
            ends.cr_alone += 1;
        }
        after_cr = c == '\r';
    }
    // A CR as the very last byte has no next byte to settle it, so it is counted here.
    if (after_cr) ends.cr_alone += 1;
    return ends;
}

LogScan ScanLog(FileChannel& ch) {
    LogScan scan;
    StationList stations(scan.stations);
    std::string record;
    std::string callsign;
    // A failure ends the loop but keeps what was gathered, so the caller can say after how many
    // records the log broke off. A record whose reading throws is not counted.
    try {
        while (!AtEnd(ch)) {
            ReadLogRecord(ch, record);
            scan.records += 1;
            // An LF left inside a record is a line end the reader did not take as one.
            scan.joined_lines += std::count(record.begin(), record.end(), '\n');
            if (std::optional<std::string_view> stamp = UsedStamp(record)) {
                // The first stamp is kept and the last replaced each time, so both follow the
                // order of the file, even when its times run backwards.
                if (!scan.first_time_stamp) scan.first_time_stamp = *stamp;
                scan.last_time_stamp = *stamp;
            }
            Pass1Record use = ClassifyRecord(record);
            if (use.use != RecordUse::Station) continue;
            callsign.assign(use.callsign_field);
            // Done before Add, so that spellings with the same normalised form are one station.
            NormaliseCallsign(callsign);
            stations.Add(callsign);
        }
    } catch (const Failure& f) {
        scan.failure = f.number;
    }
    return scan;
}

bool StartsAsReportFile(FileChannel& ch) {
    try {
        // An empty file is turned away before anything is read from it.
        return !AtEnd(ch) && ReadTextItem(ch) == kReportStart;
    } catch (const Failure&) {
        // A first item that cannot be read means that this is no report file; it is not an error
        // of its own.
        return false;
    }
}

// Reads one file of the cycle. scan holds what this file alone contains, while sums goes on
// growing over the files, so an overflow may show in a file whose own numbers are small.
ReportScan ScanReportFile(FileChannel& ch, ReportReader& reader, ReportSums& sums) {
    ReportScan scan;
    StationList stations(scan.stations);
    ReportRecord record;
    try {
        while (ReadNextReportRecord(ch, reader, record)) {
            const bool end = IsReportEnd(record.text);
            // The END record carries the totals, so its numbers go to that row; any other record
            // is redirected to its station's row below.
            Counters* row = &sums.table.totals;
            if (!end) {
                NormaliseCallsign(record.text);
                // The index holds positions, not pointers, because push_back may move the
                // stations. The size before the push is the place a new station will take; for a
                // known one emplace changes nothing and gives the old position. Both containers
                // must therefore grow together.
                auto [it, added] = sums.index.emplace(record.text, sums.table.stations.size());
                if (added) sums.table.stations.push_back({record.text, {}});
                // Taken after the push_back, which could have left an earlier pointer dangling.
                row = &sums.table.stations[it->second].counters;
            }
            try {
                AddReportNumbers(*row, record.numbers);
            } catch (const Failure&) {
                scan.overflow = end ? ReportScan::Overflow::Totals : ReportScan::Overflow::Station;
                scan.overflow_station = record.text;
                // Thrown on to the outer catch, which stores the number. This skips the count
                // below, so scan.records stays at the records added in full.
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

CheckResult CheckFiles(FileChannels& files, const std::vector<std::string>& names, const std::string& own_executable) {
    CheckResult result;
    ReportReader reader;  // one report cycle: the flag and the sums go on from file to file
    ReportSums sums;
    // Finished for every name before the pass checks start, since those only join what is stored
    // in result.files.
    for (const std::string& name : names) result.files.push_back(CheckFile(files, name, reader, sums));
    CheckLogPass(result, files);
    CheckReportPass(result);
    // The minutes are folded only after all the files are summed: rows that fit file by file may
    // be too large together.
    CheckFold(result.reports, sums);
    CheckCountedTwice(result.logs, result.files, FileKind::Log);
    CheckCountedTwice(result.reports, result.files, FileKind::ReportFile);

    result.folder = CurrentFolderPath();
    try {
        result.folder_files = ListEraseCandidates(files, own_executable);
    } catch (const Failure& f) {
        // The list is then left out, but what was found in the files stands and is still returned.
        result.folder_findings.push_back({Effect::Stops, "with failure " + std::to_string(f.number) +
                                                             " at the erase step: the folder cannot be listed"});
    }
    return result;
}

// Only findings decide; files listed for the erase step do not change the answer. A caller with
// findings of its own to add must do so before asking.
bool WouldGoThrough(const CheckResult& result) {
    if (!result.logs.findings.empty() || !result.reports.findings.empty() || !result.folder_findings.empty())
        return false;
    return std::all_of(result.files.begin(), result.files.end(), [](const FileCheck& f) { return f.findings.empty(); });
}

}  // namespace peld
