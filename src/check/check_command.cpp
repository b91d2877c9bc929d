#include "check/check_command.h"

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "errors/exit_status.h"
#include "errors/failure.h"
#include "history/ledger.h"
#include "ingest/limits.h"
#include "ingest/line_buffer.h"
#include "ingest/period_log.h"
#include "ingest/period_options.h"
#include "ingest/temp_log_names.h"
#include "merge/buffering_sums.h"
#include "merge/check_text.h"
#include "merge/input_check.h"
#include "os/file_channel.h"
#include "os/leftovers.h"
#include "os/path_parts.h"
#include "os/running_program.h"
#include "os/work_folder.h"
#include "text/command_line.h"
#include "text/printable_text.h"

namespace peld {

const std::string kCheckUsage =
    "usage: peld check [--month YYYY-MM | --from YYYY-MM-DD --to YYYY-MM-DD] [--] FILE...\n"
    "\n"
    "Reads logs and report files as a run would read them, writes nothing, and\n"
    "prints for each FILE its kind (log, report file, neither), its line ends,\n"
    "its records and stations against the limits, the callsigns whose temp logs\n"
    "would be refused, and a log's first and last time stamp; then the files\n"
    "without an extension in the current folder that the erase step at the end\n"
    "of a run would delete.\n"
    "\n"
    "Every finding gives its line. A connection that runs across a restart of\n"
    "the board (a Rest line) or lasts longer than 24 hours is a warning, with\n"
    "the connect time a run credits it with; warnings change no count and not\n"
    "the status; so is a time stamp that jumps by more than 24 hours from the\n"
    "line before. A station among the first " +
    std::to_string(kBufferedStations) +
    " of a month's run (or the\n"
    "period's) and not of the whole logs', or the other way, is a warning when\n"
    "two of its lines differ only after column " +
    std::to_string(kBufferedLineLength) +
    ": they are one record in the\n"
    "run that buffers it and two in the other, so the two cannot add up.\n"
    "\n"
    "Logs that hold the same lines (a copy, an old copy beside the grown log) and\n"
    "logs named out of time order are said, as peld batch refuses them. A log\n"
    "named NAME.gz is read as its uncompressed lines.\n"
    "\n"
    "The logs are counted together, as one pass reads them (" +
    std::to_string(static_cast<long>(kLogRecordLimit)) + " records,\n" + std::to_string(kMaxStations) +
    " stations), and so are the report files, as one cycle reads them\n(" +
    std::to_string(static_cast<long>(kMaxReportRecords)) + " records, " + std::to_string(kMaxStations) +
    " stations).\n"
    "\n"
    "Status: 0 when a run would go through, 1 when it would stop or count\n"
    "wrongly (a FILE that cannot be read included), 2 for wrong arguments, 3\n"
    "when the check itself could not finish (out of memory).\n"
    "\n"
    "With a period, the FILEs are logs, and the lines of the period are checked,\n"
    "taken out of them in time order as peld batch takes them (a period without\n"
    "a line, logs that do not reach back to its start and a period not ended in\n"
    "them yet are said, with status 1); a log that cannot be read then gives\n"
    "status 4.\n"
    "\n"
    "  --month YYYY-MM    only the lines of that month\n"
    "  --from YYYY-MM-DD  only the lines of that day and after\n"
    "  --to YYYY-MM-DD    only the lines up to and including that day\n"
    "  -h, --help  show this text and exit\n"
    "  --          the arguments after it are FILEs, also when they begin with -\n";

namespace {

// A wrong argument is named, then the usage follows.
int WrongArguments(const std::string& message) {
    std::fputs(UsageErrorText(message, kCheckUsage).c_str(), stderr);
    return kStatusUsage;
}

// Prints what the check found of the files `names` (given on the command
// line); its status.
int Report(const CheckResult& result, const std::vector<std::string>& names) {
    for (const FileCheck& file : result.files)
        if (file.kind == FileKind::Unreadable && file.failure == 0)
            std::fprintf(stderr, "peld: not checked: %s is not a regular file\n", QuotedText(file.name).c_str());
        else if (file.kind == FileKind::Unreadable)
            std::fprintf(stderr, "peld: cannot read %s (failure %d)\n", QuotedText(file.name).c_str(), file.failure);
    std::string text = CheckReportText(result);
    // What killed runs left beside the files and here; the next batch there
    // removes it. It changes no count, so not the status either.
    std::vector<std::string> folders = {"."};
    for (const std::string& name : names)
        if (std::find(folders.begin(), folders.end(), FolderOf(name)) == folders.end())
            folders.push_back(FolderOf(name));
    for (const std::string& folder : folders)
        if (std::vector<Leftover> left = FindLeftovers(folder); !left.empty())
            text += "leftovers of killed runs in " + ShownText(folder) +
                    " (the next batch there removes them): " + ShownText(LeftoverList(left)) + "\n";
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (std::fflush(stdout) != 0) {
        std::perror("peld: standard output");
        return 1;
    }
    return WouldGoThrough(result) ? 0 : 1;
}

// What the ledger finds of the logs of a period, as a batch with it would
// refuse them: lines two of them hold, a period they do not reach back to the
// start of, a period not ended in them yet.
void AddLedgerFindings(CheckResult& result, const Period& period, const PeriodInTimeOrder& taken) {
    std::vector<Finding>& findings = result.logs.findings;
    if (std::optional<SharedLines> shared = FindSharedLines(taken.facts))
        findings.push_back({Effect::CountsWrong, SharedLinesText(*shared, taken.facts) +
                                                     "\npeld batch refuses them (status 4) unless --allow-twice"});
    if (std::optional<StampedLine> start = UncoveredStart(period, taken.facts)) {
        findings.push_back({Effect::Stops, "before any work in peld batch (status 4) unless --partial\n" +
                                               UncoveredText(period, *start, LogOfEarliest(taken.facts, *start))});
    }
    if (std::optional<Unended> unended = PeriodUnended(period, taken.facts, taken.open))
        findings.push_back({Effect::Stops, "before any work in peld batch (status 75: try again later)\n" +
                                               UnendedText(period, *unended, taken.facts)});
}

// Where the month-end's months of the logs (with `period`: that period) and a
// run of the whole logs cannot add up, whatever the period rule does: a
// warning each, as both runs count by their rules. A log that cannot be read
// is said of its own, and then nothing is said of its sums.
void AddBufferingFindings(CheckResult& result, const std::vector<std::string>& logs,
                          const std::optional<Period>& period) {
    if (logs.empty()) return;
    auto files = std::make_unique<FileChannels>();
    files->inflate_gzip = true;
    std::vector<BufferingBreak> breaks;
    try {
        breaks = FindBufferingBreaks(*files, logs, period, "the whole logs");
    } catch (const Failure&) {
        // The log's own block says why it cannot be read.
    }
    CloseAllChannels(*files);
    for (const BufferingBreak& b : breaks) result.logs.findings.push_back(BufferingBreakFinding(b));
}

// The lines of the period are taken out of the logs into a log of their own,
// in a private folder that goes again at the end (the operator's folders get
// nothing), and checked as the one log a batch with the period runs on.
int CheckPeriod(const std::vector<std::string>& names, const Period& period, const Environment& env) {
    WorkFolder folder;
    if (WorkFolderError e = CreatePrivateWorkFolder(env.temp_folder, folder); !e.empty()) {
        std::fprintf(stderr, "peld: %s\n", e.c_str());
        return kStatusRefused;
    }
    // In time order, as a batch with the period takes them.
    const PeriodInTimeOrder taken = CopyPeriodInTimeOrder(names, period, folder.path);
    const PeriodLog& log = taken.log;
    int status = kStatusRefused;
    if (!log.error.empty()) {
        std::fprintf(stderr, "peld: %s\n", PrintableText(log.error).c_str());
    } else {
        // (Built up piece by piece: g++ 12 warns falsely of "text" + string&&.)
        std::string shown = "the lines of ";
        shown += PeriodText(period);
        shown += " in";
        for (const std::string& name : taken.names) {
            shown += ' ';
            shown += QuotedText(name);
        }
        std::uint64_t records = 0;
        for (const PeriodTaken& t : log.taken) records += t.records;
        if (records == 0) {
            // Nothing to check: a batch with the period would count nothing.
            const std::string text = shown + ": none\n  would count wrongly: no line of the logs falls in " +
                                     PeriodText(period) + "\nresult: a run would count wrongly (1 finding)\n";
            std::fwrite(text.data(), 1, text.size(), stdout);
            std::fflush(stdout);
            status = 1;
        } else {
            auto files = std::make_unique<FileChannels>();
            files->inflate_gzip = true;
            const PeriodLines lines{log.name, shown, taken.names};
            CheckResult result = CheckFiles(*files, {}, RunningProgramPath(), &lines);
            CloseAllChannels(*files);
            AddLedgerFindings(result, period, taken);
            AddBufferingFindings(result, taken.names, period);
            status = Report(result, names);
        }
    }
    RemovePrivateWorkFolder(folder);
    ReleaseWorkFolder(folder);
    return status;
}

}  // namespace

int RunCheckCommand(const std::vector<std::string>& args, CommandStage& stage, const Environment& env) {
    const CommandLine line = ParseCommandLine(args, PeriodOptions(), true);
    if (!line.error.empty()) return WrongArguments(line.error);
    if (line.help) {
        std::fputs(kCheckUsage.c_str(), stdout);
        return 0;
    }
    const std::vector<std::string>& names = line.operands;
    if (names.empty()) return WrongArguments("check needs at least one FILE");
    const PeriodChoice period = PeriodOfCommandLine(line);
    if (!period.error.empty()) return WrongArguments(period.error);
    stage.working = true;
    if (period.period) return CheckPeriod(names, *period.period, env);

    // Channels of the check's own: a run opens its files the same way, and the
    // files opened here are the operator's files that the erase step keeps.
    auto files = std::make_unique<FileChannels>();
    files->inflate_gzip = true;  // a rotated log compressed, read as its lines
    CheckResult result = CheckFiles(*files, names, RunningProgramPath());
    CloseAllChannels(*files);
    std::vector<std::string> logs;
    for (const FileCheck& file : result.files)
        if (file.kind == FileKind::Log) logs.push_back(file.name);
    // Logs of 15 stations or fewer: every run of them buffers every station.
    if (!IsBufferedStation(static_cast<int>(result.logs.stations.size())))
        AddBufferingFindings(result, logs, std::nullopt);

    return Report(result, names);
}

}  // namespace peld
