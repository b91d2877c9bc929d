// What `peld check` finds in logs and report files before a run: each file
// read the way a run would read it, by the run's own readers and rules, and
// nothing written.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "history/history.h"
#include "ingest/station_table.h"
#include "ingest/temp_log_names.h"

namespace peld {

struct FileChannel;
struct FileChannels;
struct ReportReader;

// The line ends of a file as a run reads its bytes: NULs dropped, nothing after
// the first Ctrl-Z.
struct LineEnds {
    long cr_lf = 0;
    long cr_alone = 0;
    long lf_alone = 0;
};
LineEnds CountLineEnds(FileChannel& ch);

// The same count over bytes handed over a piece at a time, in order: for a
// reading that has the bytes at hand already.
class LineEndCounter {
public:
    // False once a Ctrl-Z has ended the text: nothing after it counts.
    bool Add(std::string_view bytes);
    LineEnds Finish();

private:
    LineEnds ends_;
    bool after_cr_ = false;
    bool ended_ = false;
};

// What a finding means for a run: it would stop (an error stop or a limit
// stop), it would go through with counts that are wrong, or it would go
// through and count what is doubtful (a warning: no count changes, and the
// check's status does not either).
enum class Effect { Stops, CountsWrong, Warning };

// The text reads on from "would stop " (how: "with failure 53: ..."), from
// "would count wrongly: " or from "warning: "; lines after the first, each
// after a '\n', give the details (a command to copy). Names in it are shown
// or quoted already. `line` is the line of the file it is found at, counted
// from 1 (0: the finding is about the whole file).
struct Finding {
    Finding(Effect e, std::string t, long at = 0) : effect(e), text(std::move(t)), line(at) {}
    Effect effect;
    std::string text;
    long line = 0;
};

// A callsign whose temp log name the file layer refuses, with the failure
// number a run stops with and the line it is first met at.
struct RefusedCallsign {
    std::string callsign;
    int failure;
    long line;
};

class ConnectionWatch;

// Lines of a kind, by their numbers: how many, and the first few.
struct LineList {
    static constexpr std::size_t kShown = 5;
    long count = 0;
    std::vector<long> first;
    void Add(long line) {
        if (count++ < static_cast<long>(kShown)) first.push_back(line);
    }
};

// A log read by pass 1's rules, record by record. Lines are counted from 1 as
// a text editor counts them (every CR LF, CR or LF ends one).
struct LogScan {
    long records = 0;                   // as ReadLogRecord delivers them
    long joined_lines = 0;              // line feeds inside records: lines joined to the next
    long first_joined_line = 0;         // the first line that ends in LF alone inside a record
    std::vector<std::string> stations;  // normalised callsigns, in the order met
    std::vector<long> station_lines;    // the line each of them is first met at
    std::optional<std::string> first_time_stamp, last_time_stamp;  // UsedStamp of the records
    long stamped = 0;                                              // records that begin with a whole, valid time stamp
    LineList short_lines;                                          // shown and skipped by pass 1
    LineList bad_stamps;                                           // 40 characters or more, without a valid stamp
    std::vector<Finding> warnings;                                 // connections whose time is doubtful (with a watch)
    int failure = 0;  // reading stopped with this failure (0: read to its end)
};
// `watch`, when given, follows the connections over the logs of a pass.
LogScan ScanLog(FileChannel& ch, ConnectionWatch* watch = nullptr);

// The same scan over records handed over one by one, in order, as
// ReadLogRecord gives them: for a reading that has the records at hand
// already (the lines of a period as they are copied out of the logs).
class LogScanner {
public:
    explicit LogScanner(ConnectionWatch* watch = nullptr) : watch_(watch) {}
    void Record(std::string_view record);
    // What the records added up to; `failure` stopped the reading of them.
    LogScan Finish(int failure = 0);

private:
    ConnectionWatch* watch_;
    LogScan scan_;
    std::unordered_set<std::string> seen_;  // scan_.stations
    std::string callsign_;
    long line_ = 1;  // the line the next record begins at
};

// The sums a report cycle adds up, carried from file to file: each station's
// row (by its normalised callsign, in the order met) and the totals.
struct ReportSums {
    StationTable table;
    std::unordered_map<std::string, std::size_t> index;  // callsign to its row in table.stations
};

// Report files read by the report reader, the flag carried from file to file
// as a report cycle carries it, each record added to the sums as the cycle
// adds it.
struct ReportScan {
    long records = 0;                   // station and end records, as the reader counts them
    std::vector<std::string> stations;  // record texts normalised, in the order met
    int failure = 0;
    // Failure 6 from a sum rather than from reading a number: the row it was
    // added to.
    enum class Overflow { None, Station, Totals } overflow = Overflow::None;
    std::string overflow_station;
};
ReportScan ScanReportFile(FileChannel& ch, ReportReader& reader, ReportSums& sums);

// True when the first text item is START: what the report reader looks for.
bool StartsAsReportFile(FileChannel& ch);

enum class FileKind { Unreadable, Log, ReportFile, Neither };

// What a file that is neither a log nor a report file is, when that can be
// told: the files that stand beside logs and report files and get given by
// mistake.
enum class OtherKind { Unknown, Empty, SummaryTable, History, Binary };

struct FileCheck {
    std::string name;
    FileKind kind = FileKind::Unreadable;
    OtherKind other = OtherKind::Unknown;  // for Neither
    int failure = 0;                       // the failure that stopped reading it (0: read to its end)
    LineEnds line_ends;
    long records = 0;
    std::vector<std::string> stations;
    std::vector<RefusedCallsign> refused;                          // logs only: temp log names refused
    std::optional<std::string> first_time_stamp, last_time_stamp;  // logs only
    // Report files only: the history beside it, as a batch would take it.
    std::optional<History> history;
    std::string history_note;  // why there is none to use, when there is a file
    std::vector<Finding> findings;
};

// The logs of one pass together, or the report files of one cycle together,
// with what batch's pre-flight finds of them (a file counted twice, a history
// that cannot be used).
struct PassCheck {
    int files = 0;
    long records = 0;
    std::vector<std::string> stations;
    std::vector<Finding> findings;
};

struct CheckResult {
    std::vector<FileCheck> files;
    PassCheck logs;
    PassCheck reports;
    std::string folder;                        // the current folder, as the system names it
    std::vector<EraseCandidate> folder_files;  // what the erase step finds here now
    std::vector<Finding> folder_findings;
};

// The log of a period's lines (ingest/period_log.h), checked as the one log
// a run with the period reads: shown by `shown` ("the lines of 2026-11 in
// NOV.LOG"), its line numbers those of the period's lines, and a conversion
// of its line ends made of the logs it was copied from (`sources`), which are
// what the operator converts.
struct PeriodLines {
    std::string log;
    std::string shown;
    std::vector<std::string> sources;
    // What the copying of the lines found of them already (its bytes' line
    // ends and its records' scan, without warnings), so that they are not
    // read again; else none, and the log is read.
    struct Read {
        LineEnds line_ends;
        LogScan scan;
    };
    const Read* read = nullptr;
};

// Checks the files in the order given, on channels of their own (`files`,
// which then holds them as the operator's files), and the current folder;
// with `period`, its log first.
CheckResult CheckFiles(FileChannels& files, const std::vector<std::string>& names, const std::string& own_executable,
                       const PeriodLines* period = nullptr);

// The files and their passes only, without the current folder: what a batch
// run, which works in a folder of its own, asks before it starts.
CheckResult CheckInputs(FileChannels& files, const std::vector<std::string>& names,
                        const PeriodLines* period = nullptr);

// True when no finding says a run would stop or count wrongly (warnings
// aside).
bool WouldGoThrough(const CheckResult& result);

}  // namespace peld
