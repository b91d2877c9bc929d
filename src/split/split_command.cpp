/*
 * Carries out the split subcommand, from its arguments to an exit status. The command line, the
 * folder and the logs are checked first, and a problem there returns before SplitLogs is called.
 * SplitLogs then does the work, and its result becomes one line per file on stdout, with refusals
 * and errors on stderr. The status follows the refused flag first, then the error text.
 */
#include "split/split_command.h"

#include <cstdio>

#include "os/stream_replacement.h"
#include "split/split_files.h"
#include "text/command_line.h"
#include "text/printable_text.h"

namespace peld {

const char* const kSplitUsage =
    "usage: peld split [--by month|day] [--dir DIR] [--] LOG...\n"
    "\n"
    "Reads the logs LOG... in the order given (the oldest rotated file first) and\n"
    "writes each month's lines to DIR/YYYY-MM.LOG (with --by day each day's to\n"
    "DIR/YYYY-MM-DD.LOG), copied unchanged, by the rule peld batch --month uses:\n"
    "a line's time is its stamp, else the one before it; a connection's lines\n"
    "keep the time of its BBS line for up to 24 hours. Prints one line per file:\n"
    "its name, its lines, its first and last stamp, and what was done.\n"
    "\n"
    "A file that is there is replaced only when the new one begins with all of\n"
    "it (the log has grown since), kept when it is the same, and otherwise\n"
    "refused, and then no file is replaced. A last line without its line end\n"
    "(the board still writing it) is left for a later split.\n"
    "\n"
    "  --by month|day  one file per month (the default) or per day\n"
    "  --dir DIR       the folder for the files (default: the current folder)\n"
    "  -h, --help      show this text and exit\n"
    "  --              the arguments after it are LOGs, also when they begin with -\n"
    "\n"
    "Exit status: 0 every file written or kept; 4 refused (a file that would\n"
    "lose lines, a log that cannot be read, DIR no folder), nothing replaced;\n"
    "3 a file could not be written; 2 a wrong command line.\n";

namespace {

// Messages can contain file names and option values from the command line, so they go through
// PrintableText before they are shown.
void Say(const std::string& message) { std::fprintf(stderr, "peld: %s\n", PrintableText(message).c_str()); }

const char* OutcomeText(SplitOutcome outcome) {
    switch (outcome) {
        case SplitOutcome::Written: return "written";
        case SplitOutcome::Extended: return "extended";
        case SplitOutcome::Unchanged: return "unchanged";
        case SplitOutcome::Refused: return "refused";
    }
    // The switch has no default, so a compiler can warn when a new outcome lacks a case; this
    // return serves only values outside the four.
    return "";
}

}  // namespace

int RunSplitCommand(const std::vector<std::string>& args, CommandStage& stage) {
    static const std::vector<OptionSpec> kOptions = {{"--by", true}, {"--dir", true}};
    const CommandLine line = ParseCommandLine(args, kOptions, true);
    if (!line.error.empty()) {
        std::fputs(UsageErrorText(line.error, kSplitUsage).c_str(), stderr);
        return kStatusUsage;
    }
    // Tested after the error, so a wrong command line ends with the usage status even when it also
    // asks for help.
    if (line.help) {
        std::fputs(kSplitUsage, stdout);
        return kStatusDone;
    }
    SplitBy by = SplitBy::Month;
    // The comparison is exact: "month" keeps the default set above, and "Day" is turned down like
    // any other word.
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
    const std::string dir = line.Has("--dir") ? line.Value("--dir") : ".";
    // The folder must exist beforehand; the default "." goes through the same test.
    if (KindOfPath(dir) != PathKind::Folder) {
        Say("the folder " + dir + (KindOfPath(dir) == PathKind::Missing ? " does not exist" : " is not a folder"));
        return kStatusRefused;
    }
    // All logs are checked before the first is split, so a mistyped last name stops the run before
    // any work.
    for (const std::string& log : line.operands) {
        const PathKind kind = KindOfPath(log);
        if (kind == PathKind::Missing) {
            Say("log not found: " + log);
            return kStatusRefused;
        }
        if (kind != PathKind::File) {
            Say("the log " + log + " is not a regular file");
            return kStatusRefused;
        }
    }

    // Set only once the checks have passed; the early returns above leave the caller's stage as it
    // was.
    stage.working = true;
    const SplitResult result = SplitLogs(line.operands, by, dir);
    std::string out;
    for (const SplitFile& f : result.files) {
        if (f.outcome == SplitOutcome::Refused) {
            Say("refused: " + f.name + " is there and " + f.why + "; nothing was replaced");
            continue;
        }
        // With one line and an empty first stamp this gives "NAME: 1 line (written)"; the range
        // appears only when there is a first stamp.
        out += f.name + ": " + std::to_string(f.lines) + (f.lines == 1 ? " line" : " lines");
        if (!f.first.empty()) out += ", " + f.first + " to " + f.last;
        // One refusal or error holds back the whole set. If one file is refused, another whose own
        // outcome is Extended is shown as "not written", while an Unchanged one still reads
        // "unchanged".
        const bool held = (result.refused || !result.error.empty()) && f.outcome != SplitOutcome::Unchanged;
        out += std::string(" (") + (held ? "not written" : OutcomeText(f.outcome)) + ")\n";
    }
    const std::string shown = PrintableText(out, true);
    std::fwrite(shown.data(), 1, shown.size(), stdout);
    // Flushed before the closing messages go to stderr, so the list comes ahead of them on a
    // shared terminal.
    std::fflush(stdout);
    // A notice only: it does not change the exit status.
    if (result.unfinished_line) Say("the last line of " + line.operands.back() + " has no line end yet: left out");
    if (result.refused) return kStatusRefused;
    if (!result.error.empty()) {
        Say(result.error + "; nothing was replaced");
        // The start of the error text picks the status: "the log " at position 0 gives the refused
        // status, any other text the stopped one. Rewording those messages in SplitLogs would
        // therefore change the exit status.
        return result.error.rfind("the log ", 0) == 0 ? kStatusRefused : kStatusStopped;
    }
    return kStatusDone;
}

}  // namespace peld
