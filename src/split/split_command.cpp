/*
 * Checks the command line, the folder and the logs, lets SplitLogs do the work under the folder's
 * lock, and turns its result into a list on standard output, messages on standard error and an
 * exit status. The order matters: the path checks come first, then the signal handling, the lock,
 * the removal of leftovers and the split. The lock is held until the function returns, so the
 * clean-up and the replacements fall under the same one.
 */
#include "split/split_command.h"

#include <cstdio>

#include "os/leftovers.h"
#include "os/name_lock.h"
#include "os/signals.h"
#include "os/stream_replacement.h"
#include "split/split_files.h"
#include "text/command_line.h"
#include "text/printable_text.h"

namespace peld {

const char* const kSplitUsage =
    "usage: peld split [--by month|day] [--dir DIR] [--] LOG...\n"
    "\n"
    "Reads the logs LOG... in time order (by each one's first stamped line, in\n"
    "whatever order they are named; a NAME.gz is read as its lines) and\n"
    "writes each month's lines to DIR/YYYY-MM.LOG (with --by day each day's to\n"
    "DIR/YYYY-MM-DD.LOG), copied unchanged, by the rule peld batch --month uses:\n"
    "a line's time is its stamp, else the one before it; a connection's lines\n"
    "keep the time of its BBS line for up to 24 hours. Prints one line per file:\n"
    "its name, its lines, its first and last stamp, and what was done.\n"
    "\n"
    "A file that is there is replaced only when the new one begins with all of\n"
    "it (the log has grown since), kept when it is the same, and otherwise\n"
    "refused, and then no file is replaced. A last line without its line end\n"
    "(the board still writing it) is left for a later split. Two logs that hold\n"
    "the same lines (a log named twice, a copy, an old copy beside the grown\n"
    "log) are refused before any file is written. One split at a time works in\n"
    "a folder; it removes what a split that was killed there left.\n"
    "\n"
    "  --by month|day  one file per month (the default) or per day\n"
    "  --dir DIR       the folder for the files (default: the current folder)\n"
    "  -h, --help      show this text and exit\n"
    "  --              the arguments after it are LOGs, also when they begin with -\n"
    "\n"
    "Exit status: 0 every file written or kept; 4 refused (a file that would\n"
    "lose lines, logs that share lines, a log that cannot be read, DIR no\n"
    "folder or in use by another split), nothing replaced; 3 a file could not\n"
    "be written (the message names the files replaced before, if any); 2 a\n"
    "wrong command line; 128 + N ended by signal N.\n";

namespace {

void Say(const std::string& message) { std::fprintf(stderr, "peld: %s\n", PrintableText(message).c_str()); }

const char* OutcomeText(SplitOutcome outcome) {
    switch (outcome) {
        case SplitOutcome::Written: return "written";
        case SplitOutcome::Extended: return "extended";
        case SplitOutcome::Unchanged: return "unchanged";
        case SplitOutcome::Refused: return "refused";
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can warn when a new outcome is left out.
    return "";
}

// Which files were put in place and which were not, for a split that
// failed or was stopped on the way.
std::string ReplacedText(const SplitResult& result) {
    std::string replaced, kept;
    for (const SplitFile& f : result.files) {
        if (f.outcome != SplitOutcome::Written && f.outcome != SplitOutcome::Extended) continue;
        std::string& list = f.replaced ? replaced : kept;
        list += (list.empty() ? "" : ", ") + f.name;
    }
    // Also the answer when `files` is empty, as after a signal during the reading, where SplitLogs
    // returns before it fills the list.
    if (replaced.empty()) return "nothing was replaced";
    // With 2026-10.LOG in place and 2026-11.LOG failed: "replaced: 2026-10.LOG; not replaced:
    // 2026-11.LOG".
    return "replaced: " + replaced + (kept.empty() ? "" : "; not replaced: " + kept);
}

}  // namespace

int RunSplitCommand(const std::vector<std::string>& args, CommandStage& stage) {
    static const std::vector<OptionSpec> kOptions = {{"--by", true}, {"--dir", true}};
    const CommandLine line = ParseCommandLine(args, kOptions, true);
    if (!line.error.empty()) {
        std::fputs(UsageErrorText(line.error, kSplitUsage).c_str(), stderr);
        return kStatusUsage;
    }
    if (line.help) {
        std::fputs(kSplitUsage, stdout);
        return kStatusDone;
    }
    SplitBy by = SplitBy::Month;
    if (line.Has("--by")) {
        const std::string value = line.Value("--by");
        if (value == "day") {
            by = SplitBy::Day;
        } else if (value != "month") {
            std::fputs(UsageErrorText("--by '" + value + "' is neither month nor day", kSplitUsage).c_str(), stderr);
            return kStatusUsage;
        }
    }
    if (line.operands.empty()) {
        std::fputs(UsageErrorText("split needs at least one LOG", kSplitUsage).c_str(), stderr);
        return kStatusUsage;
    }
    // With "." SplitLogs leaves the folder out of the names, so the list shows 2026-11.LOG and not
    // ./2026-11.LOG.
    const std::string dir = line.Has("--dir") ? line.Value("--dir") : ".";
    if (KindOfPath(dir) != PathKind::Folder) {
        Say("the folder " + dir + (KindOfPath(dir) == PathKind::Missing ? " does not exist" : " is not a folder"));
        return kStatusRefused;
    }
    // Every log is looked at before the lock and the clean-up, so a mistyped name leaves the
    // folder as it was.
    for (const std::string& log : line.operands) {
        const PathKind kind = KindOfPath(log);
        if (kind == PathKind::Missing) {
            Say("log not found: " + log);
            return kStatusRefused;
        }
        // Two or more logs are read twice, once for their order and once for their lines, which a
        // pipe could not give.
        if (kind != PathKind::File) {
            Say("the log " + log + " is not a regular file");
            return kStatusRefused;
        }
    }

    // An ending signal is taken as Ctrl-C: the split stops at its next step
    // and removes what it made, before any file is made.
    InstallUnwindingSignals();
    // One split at a time in a folder: a file is decided against what is
    // there, and then replaced; another split in between would make it lose
    // what that one wrote.
    NameLock lock;
    // Releases on every way out, exceptions included. It is declared before LockFolder is called,
    // so ReleaseNameLock also gets a lock that came back Busy or Failed.
    struct Release {
        NameLock& lock;
        ~Release() { ReleaseNameLock(lock); }
    } release{lock};
    std::string lock_error;
    switch (LockFolder(dir, lock, lock_error)) {
        case NameLockResult::Busy:
            Say("the folder " + dir + " is being written by another peld split");
            return kStatusRefused;
        case NameLockResult::Failed: Say(lock_error); return kStatusRefused;
        case NameLockResult::Held:
        case NameLockResult::Unguarded: break;
    }
    // What killed runs left: their temporary copies, and the empty file a
    // split makes under a new month's name for a moment.
    std::vector<Leftover> removed = RemoveLeftovers(dir);
    // Both removals need the lock: a split still at work here could have such files in use. The
    // name test spares other empty files: 2026-11.LOG goes, notes.LOG stays.
    for (Leftover& l : RemoveEmptyFiles(dir, IsSplitFileName)) removed.push_back(std::move(l));
    if (!removed.empty()) Say("removed what killed runs left in " + dir + ": " + LeftoverList(removed));

    stage.working = true;
    const SplitResult result = SplitLogs(line.operands, by, dir);
    // A refusal comes before any file is put in place and leaves `files` empty, so there is no
    // list to print.
    if (!result.refusal.empty()) {
        Say(result.refusal + "; nothing was written");
        return kStatusRefused;
    }
    const bool stopped = result.refused || !result.error.empty() || result.signal != 0;
    std::string out;
    for (const SplitFile& f : result.files) {
        if (f.outcome == SplitOutcome::Refused) {
            Say("refused: " + f.name + " is there and " + f.why + "; nothing was replaced");
            continue;
        }
        out += f.name + ": " + std::to_string(f.lines) + (f.lines == 1 ? " line" : " lines");
        // `first` is empty when none of the file's lines had a stamp; the count then stands alone.
        if (!f.first.empty()) out += ", " + f.first + " to " + f.last;
        // If October is put in place and November's commit fails, October keeps "written" and
        // November shows "not written".
        const bool held = stopped && f.outcome != SplitOutcome::Unchanged && !f.replaced;
        out += std::string(" (") + (held ? "not written" : OutcomeText(f.outcome)) + ")\n";
    }
    const std::string shown = PrintableText(out, true);
    std::fwrite(shown.data(), 1, shown.size(), stdout);
    // Standard output may be buffered; flushed here, the list comes before the messages below.
    std::fflush(stdout);
    if (!result.unfinished_log.empty())
        Say("the last line of " + result.unfinished_log + " has no line end yet: left out");
    // Checked first, so a refused file gives 4 even when another file also had a write error.
    if (result.refused) return kStatusRefused;
    if (!result.error.empty()) {
        Say(result.error + "; " + ReplacedText(result));
        return kStatusStopped;
    }
    if (result.signal != 0) {
        Say("ended by signal " + std::to_string(result.signal) + "; " + ReplacedText(result));
        // SIGINT, signal 2, gives 130.
        return 128 + result.signal;
    }
    return kStatusDone;
}

}  // namespace peld
