#include "batch/batch_command.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "batch/batch_answers.h"
#include "batch/batch_options.h"
#include "batch/before_work.h"
#include "batch/progress_line.h"
#include "errors/exit_status.h"
#include "errors/failure_numbers.h"
#include "errors/failure_text.h"
#include "history/activity_collector.h"
#include "history/history.h"
#include "history/history_file.h"
#include "history/history_json.h"
#include "history/merge_inputs.h"
#include "ingest/period_log.h"
#include "ingest/temp_log_names.h"
#include "os/file_channel.h"
#include "os/is_terminal.h"
#include "os/replace_file.h"
#include "os/running_program.h"
#include "os/sha256.h"
#include "os/signals.h"
#include "os/work_folder.h"
#include "report/report_reader.h"
#include "run/run_flow.h"
#include "run/run_state.h"
#include "text/printable_text.h"

namespace peld {

namespace {

void Say(const std::string& message) { std::fprintf(stderr, "peld: %s\n", PrintableText(message).c_str()); }

// The first line of what the print command said, if it said anything.
std::string PrinterSaid(Printer& printer) {
    std::string said = printer.messages;
    printer.messages.clear();
    std::size_t end = said.find('\n');
    if (end != std::string::npos) said.resize(end);
    return said;
}

// The one line that says why the run stopped.
std::string StopMessage(RunState& state, const ProgressLine& progress, BatchOutcome outcome, bool reports,
                        const std::string& period_log = {}, const std::string& period_shown = {}) {
    if (outcome == BatchOutcome::PrinterNotReady) {
        std::string message = "error " + FailureText(kPrinterNotReady);
        std::string said = PrinterSaid(state.console.printer);
        if (!said.empty()) message += ": " + said;
        return message;
    }
    if (outcome == BatchOutcome::Unexpected) return "error: stopped at a question a batch run cannot answer";
    const ErrorState::Stop& stop = state.errors.last_stop;
    std::string message;
    // A limit stop is named by its own text, as the screen shows it.
    message = stop.stop_text.empty() ? "error " + FailureText(stop.number) : "stop " + stop.stop_text;
    std::string subject = stop.subject.empty() ? progress.where() : stop.subject;
    if (!period_log.empty() && subject == period_log) subject = period_shown;
    // Past the station limit in a merge: which file took it there, and what
    // to do for a year of more stations than a report file holds.
    if (stop.number == kTooManyStations && reports && !subject.empty()) subject = MergePastStationLimitText(subject);
    if (!subject.empty()) message += ": " + subject;
    if (stop.number == kPrinterNotReady || stop.number == kDeviceUnavailable || stop.number == kPrinterFault) {
        std::string said = PrinterSaid(state.console.printer);
        if (!said.empty()) message += " (" + said + ")";
    } else if (stop.system_error != 0) {
        // The failure's words name a kind ("PATH/FILE ACCESS ERROR"); the
        // system's say which ("Permission denied", "Read-only file system").
        message += std::string(" (") + std::strerror(stop.system_error) + ")";
    }
    return message;
}

// A file overwritten in place that a failure cut short is named: its old
// bytes are not whole any more.
std::string DamagedNote(const FileChannels& files) {
    if (files.damaged.empty()) return {};
    return "; " + files.damaged + " was overwritten in part and is damaged";
}

// The generation of the report file in place now, as its history describes
// it; none when there is no such file or its history does not describe it.
std::optional<Generation> GenerationInPlace(const std::string& report, const std::string& new_sha256) {
    std::string sha;
    std::uint64_t size = 0;
    if (Sha256OfFile(report, sha, size) != 0 || sha == new_sha256) return std::nullopt;
    HistoryLookup lookup = LoadHistoryBeside(report, sha);
    if (lookup.state != HistoryState::Used || !lookup.history) return std::nullopt;
    return Generation{sha, lookup.history->sources, lookup.history->through};
}

// The history of the new report file, made from the bytes that were written
// (their SHA-256 taken as they went out): the sources of its counts, each log
// with the records pass 1 read of it (its records digest was taken by the
// reading before the run), and the generation it replaces. With a
// period, what each log gave to it is filled in already (`period`): the run
// read one log, the period's. Returns the error, empty when it is written.
std::string WriteHistory(const std::string& report, const std::string& sha256, std::uint64_t size,
                         std::vector<MergeInput>& inputs, const std::vector<LogRead>& logs_read, bool period) {
    for (std::size_t k = 0; !period && k < logs_read.size() && k < inputs.size(); ++k) {
        Source& log = inputs[k].file;
        if (log.kind != SourceKind::Log) continue;
        log.records = logs_read[k].records;
        log.first = logs_read[k].first;
        log.last = logs_read[k].last;
    }
    History history = JoinHistories(report, sha256, inputs);
    history.previous = GenerationInPlace(report, sha256);
    history.report_size = size;
    std::string name = HistoryFileOf(report);
    if (int err = ReplaceFile(name, HistoryToJson(history)); err != 0)
        return "cannot write the history " + name + ": " + std::strerror(err);
    return {};
}

// Puts the new report file and its history in place as one: the history
// first, holding the generation it replaces too, then the report file, with
// the ending signals held from one to the other. After a kill at any point
// the report file in place has a history that describes it. Returns the
// failure said, empty when both are in place.
std::string PutReportInPlace(const std::string& report, SafeReplacement& held, std::vector<MergeInput>& inputs,
                             const std::vector<LogRead>& logs_read, bool period) {
    const std::string history = HistoryFileOf(report);
    EndingSignalsHeld hold;
    if (std::string error = WriteHistory(report, held.Sha256(), held.Size(), inputs, logs_read, period);
        !error.empty()) {
        held.Abandon();
        return error + "; the old report file " + report + " and its history are unchanged";
    }
    if (int err = held.Commit(); err != 0) {
        if (held.Damaged())
            return "the report file " + report + " could not be overwritten whole (" + std::strerror(err) +
                   ") and is damaged; its history " + history + " describes the new one";
        return "cannot put the new report file " + report + " in place: " + std::strerror(err) +
               "; the old one is still there, and its history " + history + " still describes it";
    }
    return {};
}

// Each log source's activity, as the run collected it, with the doubtful
// connections the reading before the run found in its lines.
void AddActivities(std::vector<MergeInput>& inputs, const std::vector<Activity>& collected,
                   const std::vector<DoubtfulConnections>& doubtful) {
    for (std::size_t k = 0; k < inputs.size() && k < collected.size(); ++k) {
        if (inputs[k].file.kind != SourceKind::Log) continue;
        Activity activity = collected[k];
        if (k < doubtful.size()) activity.doubtful = doubtful[k];
        inputs[k].file.activity = std::move(activity);
    }
}

// The run itself, in a work folder held: its exit status. `run_logs`: the
// files the cycle reads (the period's log, or the inputs).
int RunBatch(const BatchOptions& options, const std::vector<std::string>& run_logs, std::vector<MergeInput>& inputs,
             const std::vector<DoubtfulConnections>& doubtful, WorkFolder& folder, CommandStage& stage,
             const Environment& env) {
    // With a period, the run reads the one log of its lines.
    const std::string period_log = options.period ? run_logs.front() : std::string();
    const std::string period_shown = options.period ? PeriodShown(options) : std::string();
    // The report file (written on channel 1) waits there, complete, until its
    // history is written.
    ReplacementHold report_hold;
    auto state = std::make_unique<RunState>();
    state->own_executable = RunningProgramPath();
    state->console.files.work_dir_fd = folder.dir_fd;
    state->console.files.inflate_gzip = true;  // a rotated log compressed, read as its lines
    Channel(state->console.files, kMainChannel).hold = &report_hold;
    UsePrinterSettings(state->console.printer, env);

    // The screen is never shown: the passes' events go to the progress line
    // alone, and no screen rows are drawn for them.
    NullProgress undrawn;
    ProgressLine progress(undrawn, STDERR_FILENO, !options.quiet && IsTerminal(STDERR_FILENO));
    state->progress = &progress;
    // A run of logs collects when each source's connections were, from pass
    // 2's own counting; with a period, the one log the run reads holds the
    // sources' records one after another.
    std::optional<ActivityCollector> activity;
    if (!options.reports) {
        std::vector<std::uint64_t> period_records;
        if (options.period)
            for (const MergeInput& input : inputs) period_records.push_back(input.file.records);
        activity.emplace(progress, inputs.size(), std::move(period_records));
        state->progress = &*activity;
        state->connections = &*activity;
    }
    const bool private_folder = folder.is_private;
    const bool keep = options.keep_temp;
    stage.working = true;
    BatchPlan plan{options.report, run_logs, options.reports, options.table, options.print, [&] {
                       // A private folder goes as a whole at the end; another
                       // one is erased by the erase step, where it has temp logs.
                       if (private_folder || keep) return false;
                       return !ErasableFiles(state->console.files, state->own_executable,
                                             state->console.printer.printed_file)
                                   .empty();
                   }};
    BatchAnswers answers(plan);
    state->console.keyboard.mode = KeyboardMode::Answered;
    state->console.keyboard.answers = &answers;

    int run_status = RunProgram(*state);
    progress.Clear();

    int status = kStatusDone;
    if (!answers.output_done()) {
        // Stopped before the output step was through: the old report file is
        // as it was (the new one, held, is dropped), and there is no new history.
        report_hold.held.reset();
        if (EndingSignal() != 0) {
            Say("ended by signal " + std::to_string(EndingSignal()) + "; the old report file is unchanged");
            status = 128 + EndingSignal();
        } else {
            Say(StopMessage(*state, progress, answers.outcome(), options.reports, period_log, period_shown) +
                DamagedNote(state->console.files));
            status = kStatusStopped;
        }
    } else {
        // The report file is written: it and its history go in place,
        // whatever came after (the erase step, a signal). A report file that
        // is no regular file (a device) was written as it is, with no history.
        std::unique_ptr<SafeReplacement> held = std::move(report_hold.held);
        if (held && held->Active()) {
            if (activity) AddActivities(inputs, activity->activities(), doubtful);
            if (std::string error =
                    PutReportInPlace(options.report, *held, inputs, progress.logs(), options.period.has_value());
                !error.empty()) {
                Say(error);
                status = kStatusStopped;
            }
        }
        if (status != kStatusDone) {
            // said above: the pair that is in place
        } else if (answers.outcome() == BatchOutcome::ErrorStop || run_status != 0) {
            Say(StopMessage(*state, progress, answers.outcome(), options.reports, period_log, period_shown) +
                " (after the report file was written)" + DamagedNote(state->console.files));
            status = kStatusStopped;
        } else if (EndingSignal() != 0) {
            Say("signal " + std::to_string(EndingSignal()) + " came after every file was written");
        }
    }
    // A missing lp: the stop line above says 68, this one why.
    if (state->console.printer.spooler_missing) ShowPrinterMessages(state->console.printer);
    return status;
}

}  // namespace

int RunBatchCommand(const std::vector<std::string>& args, CommandStage& stage, const Environment& env) {
    BatchOptions options;
    if (std::string error = ParseBatchOptions(args, options); !error.empty()) {
        std::fputs((PrintableText(error) + "\n" + kBatchUsage).c_str(), stderr);
        return kStatusUsage;
    }
    if (options.help) {
        std::fputs(kBatchUsage, stdout);
        return kStatusDone;
    }
    // Ctrl-C, a hang-up, a termination or any other signal that would end the
    // program end a batch run the way Ctrl-C ends a typed one: the run unwinds
    // at its next step and closes its files, so a report file half written
    // never replaces the old one and the private work folder is still removed.
    // From before the first file is made or removed.
    InstallUnwindingSignals();
    // Whatever escapes from here on (out of memory outside the cycle) still
    // gives the work folder up and the report file's name lock; the catch
    // around every command says what it was.
    BatchWork work;
    const BeforeWork before = PrepareBatch(options, work);
    for (const std::string& line : before.said) Say(line);
    if (before.refused) return before.status;

    int status = kStatusDone;
    if (int sig = EndingSignal(); sig != 0) {
        // Came before the run: nothing was read or written.
        Say("ended by signal " + std::to_string(sig) + "; the old report file is unchanged");
        status = 128 + sig;
    } else {
        status = RunBatch(options, work.run_logs, work.inputs, work.doubtful, work.folder.folder(), stage, env);
    }
    for (const std::string& line : work.folder.Finish()) Say(line);
    return status;
}

}  // namespace peld
