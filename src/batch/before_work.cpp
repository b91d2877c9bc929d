#include "batch/before_work.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#include "batch/input_refusals.h"
#include "history/history.h"
#include "history/ledger.h"
#include "history/output_check.h"
#include "history/overlap.h"
#include "history/records_digest.h"
#include "ingest/period_log.h"
#include "merge/connection_watch.h"
#include "merge/count_refusals.h"
#include "merge/input_check.h"
#include "merge/log_findings.h"
#include "os/file_channel.h"
#include "os/file_identity.h"
#include "os/leftovers.h"
#include "os/path_parts.h"
#include "os/replace_file.h"
#include "os/running_program.h"
#include "os/stream_replacement.h"

namespace peld {

namespace {

// Empty when the command line's files allow a run; otherwise the message.
// Refused: an input that does not exist or is not a regular file, and the
// outputs (the report file with its history, the text table) that the rule of
// every command's outputs refuses (history/output_check.h).
std::string CommandLineRefusal(const BatchOptions& o) {
    for (const std::string& input : o.inputs) {
        const FileIdentity id = IdentifyFile(input);
        if (!id.exists) {
            if (id.error == ENOENT || id.error == ENOTDIR) return "input not found: " + input;
            return "cannot read the input " + input + ": " + std::strerror(id.error);
        }
        if (id.is_folder) return "the input " + input + " is a folder, not a file";
        // A pipe or a device could be read only once, and a batch reads an
        // input for its history before the run reads it.
        if (!id.is_regular) return "the input " + input + " is not a regular file";
    }
    // The history is written after the report file: a name it cannot take
    // would leave a report file without its history.
    // With --reports the report file may be among them: the year merged with
    // its month, read whole before it is replaced. A log never is.
    std::vector<OutputName> outputs{{"report file", o.report, true, o.reports}};
    if (!o.table.empty()) outputs.push_back({"text table", o.table, false});
    return CheckOutputs(outputs, o.inputs, o.reports);
}

// False, with each said, when the run would count a log or report file more
// than once (unless that is allowed).
bool NoneCountedTwice(const BatchOptions& options, const std::vector<MergeInput>& inputs, BeforeWork& before) {
    // Every file the run would count more than once, each with all its places.
    std::vector<CountedTwice> twice = FindAllCountedTwice(inputs);
    for (const CountedTwice& t : twice)
        before.said.push_back(options.allow_twice ? CountedTwiceAllowed(t) : CountedTwiceRefusal(t));
    return options.allow_twice || twice.empty();
}

// The inputs as their sources, described by the check's one reading of
// them (`checked`: a file each, in their order), a report file with the
// history found beside it. False with the refusal said when one cannot be
// described or its history cannot be read, or when a log or report file
// would be counted more than once (unless that is allowed): by its name, its
// file, its SHA-256 or a log's records (see FindAllCountedTwice).
bool DescribeInputs(const BatchOptions& options, const CheckResult& checked, std::vector<MergeInput>& inputs,
                    BeforeWork& before) {
    for (std::size_t k = 0; k < options.inputs.size(); ++k) {
        const std::string& name = options.inputs[k];
        // A log's records are counted by pass 1 itself (see WriteHistory).
        // With a period, the logs are described by the reading that copies
        // the period's lines out of them (their digests taken as they are
        // read), and the sources are compared then.
        if (options.period) {
            inputs.push_back(LogInputByName(name));
            continue;
        }
        DescribedInput d = k < checked.files.size() ? InputOf(checked.files[k], options.reports)
                           : options.reports        ? DescribeReportInput(name)
                                                    : DescribeLogInput(name);
        if (!d.input) {
            before.said.push_back(d.error);
            return false;
        }
        if (d.history.state == HistoryState::Stale) before.said.push_back(d.history.message);
        inputs.push_back(std::move(*d.input));
    }
    return options.period || NoneCountedTwice(options, inputs, before);
}

// The inputs as `peld check` finds them: refused when the run would count one
// wrongly (each finding said in the check's words, with its file and line),
// unless --force runs them anyway, which is said too. With a period, what the
// run reads is the log of its lines (`period`), and that is what is checked.
// `result` gets what the check found.
bool AcceptInputs(const BatchOptions& options, BeforeWork& before, CheckResult& result,
                  const PeriodLines* period = nullptr) {
    auto files = std::make_unique<FileChannels>();
    files->inflate_gzip = true;  // a rotated log compressed, read as its lines
    // Its warnings are not said: the clock's jumps are not looked for.
    result = period ? CheckInputs(*files, {}, period, false) : CheckInputs(*files, options.inputs, nullptr, false);
    CloseAllChannels(*files);
    const std::vector<InputRefusal> refusals = InputRefusals(result, options.reports);
    if (refusals.empty()) return true;
    for (const InputRefusal& r : refusals) {
        if (options.force) {
            before.said.push_back(ForcedAnyway(r.file, r.lines.front()));
            continue;
        }
        before.said.push_back(r.file + ": " + r.lines.front());
        for (std::size_t i = 1; i < r.lines.size(); ++i) before.said.push_back("    " + r.lines[i]);
    }
    if (options.force) return true;
    std::string names;
    for (std::size_t i = 0; i < refusals.size(); ++i)
        if (i == 0 || refusals[i].file != refusals[i - 1].file) names += (names.empty() ? "" : ", ") + refusals[i].file;
    before.said.push_back(CountsWrongRefusal(names));
    return false;
}

// What the ledger refuses of the logs of a plain batch, as the check's one
// reading learnt them (`checked`): lines that two of them hold, unless
// --allow-twice, and logs named out of time order, unless --force, which
// runs them as named (as the typed program would). The facts are taken out
// of `checked`, not copied: a log's are 8 bytes a record.
bool LedgerAcceptsLogs(const BatchOptions& options, CheckResult& checked, BeforeWork& before) {
    std::vector<LogFacts> logs;
    for (FileCheck& f : checked.files)
        if (f.kind == FileKind::Log) logs.push_back(std::move(f.facts));
    if (!options.allow_twice) {
        if (std::optional<SharedLines> shared = FindSharedLines(logs)) {
            before.said.push_back(SharedLinesText(*shared, logs) + " (--allow-twice counts them again)");
            return false;
        }
    }
    const std::vector<std::size_t> order = TimeOrder(logs);
    if (!std::is_sorted(order.begin(), order.end())) {
        if (options.force) {
            before.said.push_back("--force: running the logs as named: " + OutOfOrderText(logs, order));
            return true;
        }
        before.said.push_back(OutOfOrderText(logs, order) + " (--force runs them as named)");
        return false;
    }
    return true;
}

// The period's lines copied into the work folder as the log the run reads,
// checked and their digests made as they are copied: nothing reads them
// again before the run. False with the refusal said.
bool TakePeriodLines(const BatchOptions& options, BatchWork& work, BeforeWork& before) {
    const std::string& folder = work.folder.folder().path;
    // In a work folder of the operator's, the log of the period must not take
    // the place of one of the batch's own files.
    const std::string name = PeriodLogPath(folder, *options.period);
    std::vector<std::string> own = options.inputs;
    own.push_back(options.report);
    if (!options.table.empty()) own.push_back(options.table);
    for (const std::string& file : own) {
        if (SameFile(IdentifyFile(name), IdentifyFile(file))) {
            before.said.push_back("the log of the period's lines would be " + name + ", which is " + file +
                                  "; use another work folder");
            return false;
        }
    }
    std::vector<MergeInput>& inputs = work.inputs;
    std::vector<RecordsDigest> digests(inputs.size());
    // Its warnings are not said (a batch refuses what counts wrongly); the
    // doubtful connections the watch finds go in the history, by the log
    // whose lines hold their BBS record.
    ConnectionWatch watch;
    // The ledger compares the logs by the facts of their copying (`taken`),
    // not by the period's log, which is read alone.
    LogCollector lines_read(&watch, {.compared = false, .clock_jumps = false});
    std::size_t watched = inputs.size();
    // The records copied and not read by the check yet, whole and of one
    // log: the check reads them a buffer at a time, as it would read the
    // period's log itself.
    std::string unchecked;
    const auto check = [&] {
        if (!unchecked.empty()) lines_read.RecordBytes(unchecked);
        unchecked.clear();
    };
    // In time order, whatever order they were named in; the sources go in
    // the history in that order too.
    PeriodInTimeOrder taken = CopyPeriodInTimeOrder(options.inputs, *options.period, folder, [&](const TimedRecord& r) {
        if (r.log < digests.size()) digests[r.log].Add(r.text);
        if (r.log != watched) {
            check();
            watched = r.log;
            watch.BeginFile(std::to_string(r.log));
        }
        unchecked.append(r.bytes);
        if (unchecked.size() >= kReadBufferSize) check();
    });
    check();
    const PeriodLog& log = taken.log;
    if (!log.error.empty()) {
        before.said.push_back(log.error);
        return false;
    }
    work.folder.HoldPeriodLog(log.name);
    work.run_logs = {log.name};
    {
        std::vector<MergeInput> ordered;
        for (std::size_t k : taken.order) ordered.push_back(std::move(inputs[k]));
        inputs = std::move(ordered);
        // The records came by the logs in time order (`r.log`), as `inputs` now.
        work.doubtful.clear();
        for (std::size_t k = 0; k < inputs.size(); ++k) {
            const auto it = watch.Doubtful().find(std::to_string(k));
            work.doubtful.push_back(it == watch.Doubtful().end() ? DoubtfulConnections{} : it->second);
        }
    }
    const std::optional<StampedLine> uncovered = UncoveredStart(*options.period, taken.facts);
    std::uint64_t records = 0;
    for (std::size_t k = 0; k < inputs.size() && k < log.taken.size() && k < log.logs.size(); ++k) {
        Source& s = inputs[k].file;
        s.size = log.logs[k].size;
        s.sha256 = log.logs[k].sha256;
        s.period = options.period;
        s.records = log.taken[k].records;
        s.first = log.taken[k].first;
        s.last = log.taken[k].last;
        s.records_sha256 = digests[k].Hex();
        if (uncovered && options.partial) s.partial_from = uncovered->stamp;
        records += s.records;
    }
    // A log counted twice whole is said by its file; the ledger finds the
    // lines two logs share.
    if (!NoneCountedTwice(options, inputs, before)) return false;
    if (!options.allow_twice) {
        if (std::optional<SharedLines> shared = FindSharedLines(taken.facts)) {
            before.said.push_back(SharedLinesText(*shared, taken.facts) + " (--allow-twice counts them again)");
            return false;
        }
    }
    if (uncovered) {
        const std::string from = LogOfEarliest(taken.facts, *uncovered);
        if (!options.partial) {
            before.said.push_back(UncoveredText(*options.period, *uncovered, from));
            return false;
        }
        before.said.push_back("--partial: counting " + PeriodText(*options.period) + " from " + uncovered->stamp +
                              " (line " + std::to_string(uncovered->line) + " of " + from + ")");
    }
    // Not ended yet: a later run, with the lines still to come, can do it
    // (a period not begun in the logs yet included).
    const std::optional<Unended> unended = PeriodUnended(*options.period, taken.facts, taken.open);
    const auto not_yet = [&] {
        before.said.push_back(UnendedText(*options.period, *unended, taken.facts));
        before.status = kStatusNotYet;
        return false;
    };
    if (records == 0 && unended) return not_yet();
    if (records == 0 && options.force) {
        before.said.push_back("--force: running all the same: no line of the logs falls in " +
                              PeriodText(*options.period));
    } else if (records == 0) {
        // As peld check says of the period: the run would count nothing.
        before.said.push_back("refused before any work: no line of the logs falls in " + PeriodText(*options.period) +
                              "; --force runs it anyway");
        return false;
    }
    const LogScan read = lines_read.Finish();
    const PeriodLines lines{log.name, PeriodShown(options), taken.names, &read};
    CheckResult checked;
    if (records > 0 && !AcceptInputs(options, before, checked, &lines)) return false;
    if (unended) return not_yet();
    // A log that gave the period no line is left out of the history: it
    // counted nothing, so no merge can find it counted twice, and the same
    // month done again once more rotated pieces lie beside the log names
    // the same sources. (A forced period without a line keeps them all: a
    // history names at least one source.) Its lines were read all the same,
    // above, for what the ledger refuses.
    if (records > 0) {
        std::vector<MergeInput> giving;
        std::vector<DoubtfulConnections> doubtful;
        for (std::size_t k = 0; k < inputs.size(); ++k) {
            if (inputs[k].file.records == 0) continue;
            giving.push_back(std::move(inputs[k]));
            if (k < work.doubtful.size()) doubtful.push_back(std::move(work.doubtful[k]));
        }
        inputs = std::move(giving);
        work.doubtful = std::move(doubtful);
    }
    return true;
}

BeforeWork Refused(BeforeWork before) {
    before.refused = true;
    return before;
}

}  // namespace

WorkFolderHold::~WorkFolderHold() {
    if (held_) GiveUp();
}

WorkFolderError WorkFolderHold::Open(const BatchOptions& options) {
    WorkFolderError error = options.work_dir.empty() ? CreatePrivateWorkFolder(FolderOf(options.report), folder_)
                                                     : OpenWorkFolder(options.work_dir, true, folder_);
    held_ = error.empty();
    keep_ = options.keep_temp;
    return error;
}

void WorkFolderHold::GiveUp() {
    held_ = false;
    if (!period_log_.empty() && !folder_.is_private && !keep_) RemoveFile(period_log_);
    if (folder_.is_private && !keep_) RemovePrivateWorkFolder(folder_);
    ReleaseWorkFolder(folder_);
}

std::vector<std::string> WorkFolderHold::Finish() {
    std::vector<std::string> said;
    if (!held_) return said;
    held_ = false;
    if (!period_log_.empty() && !folder_.is_private && !keep_) RemoveFile(period_log_);
    if (folder_.is_private && !keep_) {
        if (!RemovePrivateWorkFolder(folder_)) said.push_back("could not remove the work folder " + folder_.path);
    } else if (folder_.is_private) {
        MarkKept(folder_);
        said.push_back("temp logs kept in " + folder_.path);
    }
    ReleaseWorkFolder(folder_);
    return said;
}

std::string PeriodShown(const BatchOptions& options) {
    std::string shown = "the lines of " + PeriodText(*options.period) + " in";
    for (const std::string& name : options.inputs) shown.append(" ").append(name);
    return shown;
}

BeforeWork PrepareBatch(const BatchOptions& options, BatchWork& work) {
    BeforeWork before;
    if (std::string refusal = CommandLineRefusal(options); !refusal.empty()) {
        before.said.push_back(refusal);
        return Refused(std::move(before));
    }
    // With a period, what the run reads is checked once it is taken out.
    CheckResult checked;
    if (!options.period && !AcceptInputs(options, before, checked)) return Refused(std::move(before));

    std::string lock_error;
    switch (LockFileName(options.report, work.name_lock, lock_error)) {
        case NameLockResult::Busy:
            before.said.push_back("the report file " + options.report + " is being written by another peld batch");
            return Refused(std::move(before));
        case NameLockResult::Failed: before.said.push_back(lock_error); return Refused(std::move(before));
        case NameLockResult::Held:
        case NameLockResult::Unguarded: break;
    }
    // What killed runs left beside the report file goes before any work.
    const std::string report_folder = FolderOf(options.report);
    if (std::vector<Leftover> removed = RemoveLeftovers(report_folder); !removed.empty())
        before.said.push_back("removed what killed runs left in " + report_folder + ": " + LeftoverList(removed));

    if (!DescribeInputs(options, checked, work.inputs, before)) return Refused(std::move(before));
    if (!options.period)
        for (std::size_t k = 0; k < work.inputs.size(); ++k)
            work.doubtful.push_back(k < checked.files.size() ? checked.files[k].doubtful : DoubtfulConnections{});
    // A log counted twice whole is said above, by its file; the ledger finds
    // the lines two logs share.
    if (!options.period && !options.reports && !LedgerAcceptsLogs(options, checked, before))
        return Refused(std::move(before));
    if (WorkFolderError error = work.folder.Open(options); !error.empty()) {
        before.said.push_back(error);
        return Refused(std::move(before));
    }
    work.run_logs = options.inputs;
    if (options.period && !TakePeriodLines(options, work, before)) return Refused(std::move(before));
    // Logs of one run may cover the same time (two boards, a clock set back
    // at a rotation): what they must not do is hold the same lines, which the
    // ledger has refused above. Report files' sources are compared by time.
    if (options.reports) {
        if (std::optional<Overlapping> overlap = FindOverlap(work.inputs)) {
            before.said.push_back(options.allow_overlap ? OverlapAllowed(*overlap) : OverlapRefusal(*overlap));
            if (!options.allow_overlap) return Refused(std::move(before));
        }
    }
    const WorkFolder& folder = work.folder.folder();
    if (!folder.is_private) {
        // Files left there by an earlier run would be counted again.
        FileChannels there;
        there.work_dir_fd = folder.dir_fd;
        std::vector<std::string> left = ErasableFiles(there, RunningProgramPath());
        if (!left.empty()) {
            before.said.push_back("the work folder " + folder.path + " holds files of an earlier run (" + left.front() +
                                  (left.size() > 1 ? ", ..." : "") + "); remove them or use another folder");
            return Refused(std::move(before));
        }
    }
    return before;
}

}  // namespace peld
