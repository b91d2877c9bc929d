// What `peld check` finds in logs and report files before a run, and what
// batch refuses of them: each file read once, by the run's own readers with
// observers that collect what they do (merge/log_findings,
// merge/report_findings), the passes together (merge/pass_check); nothing
// written. A file is a report file when its report reader finds START.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "history/activity.h"
#include "history/history.h"
#include "history/history_file.h"
#include "history/merge_inputs.h"
#include "ingest/temp_log_names.h"
#include "merge/finding.h"
#include "merge/log_findings.h"
#include "merge/other_files.h"

namespace peld {

struct FileChannels;

enum class FileKind { Unreadable, Log, ReportFile, Neither };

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
    // Logs only (not a period's lines): what the ledger needs of it.
    LogFacts facts;
    // Logs only (not a period's lines): the connections begun in it that
    // ran across a restart or longer than 24 hours, over the pass's logs.
    DoubtfulConnections doubtful;

    // The file's bytes as the one reading of them found them, for its history
    // as a source: their size and SHA-256 (empty when they could not be read
    // whole, with the error's words), a log's records digest, and the history
    // found beside it as a report file's.
    std::uint64_t size = 0;
    std::string sha256;
    std::string read_error;
    std::string records_sha256;
    HistoryLookup beside;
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
    // What the copying of the lines found of them already (their scan, without
    // warnings), so that they are not read again; else none, and the log is
    // read.
    const LogScan* read = nullptr;
};

// Checks the files in the order given, on channels of their own (`files`,
// which then holds them as the operator's files), and the current folder;
// with `period`, its log first.
CheckResult CheckFiles(FileChannels& files, const std::vector<std::string>& names, const std::string& own_executable,
                       const PeriodLines* period = nullptr);

// The files and their passes only, without the current folder: what a batch
// run, which works in a folder of its own, asks before it starts. Without
// `warnings`, for a reader that shows none, the findings that are warnings
// only and cost a reading of their own (the clock's jumps) are left out.
CheckResult CheckInputs(FileChannels& files, const std::vector<std::string>& names, const PeriodLines* period = nullptr,
                        bool warnings = true);

// A checked file as a source of a merge, from what its one reading found:
// a log (`as_report` false) by its size, SHA-256 and records digest; a report
// file with the history found beside it, as DescribeReportInput has it.
DescribedInput InputOf(const FileCheck& file, bool as_report);

// True when no finding says a run would stop or count wrongly (warnings
// aside).
bool WouldGoThrough(const CheckResult& result);

}  // namespace peld
