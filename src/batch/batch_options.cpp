/*
 * Turns the words after `batch` into a BatchOptions and holds the usage text that describes them.
 * ParseBatchOptions joins the batch's own options with the shared period options, has
 * ParseCommandLine split the words by that list, copies the result field by field, and then
 * refuses combinations that make no sense together. It works on the words alone: whether the named
 * files exist or may be written is found later, by PrepareBatch, which relies on the report name
 * and the inputs not being empty.
 */
#include "batch/batch_options.h"

#include "ingest/period_options.h"
#include "text/command_line.h"

namespace peld {

// Nothing ties this text to the parser: an option added to kOptions or to PeriodOptions() must be
// written in here by hand.
const char* const kBatchUsage =
    "usage: peld batch --report NAME [--table NAME] [--print] [--reports]\n"
    "                  [--month YYYY-MM | --from YYYY-MM-DD --to YYYY-MM-DD]\n"
    "                  [--work-dir DIR] [--keep-temp] [--allow-twice]\n"
    "                  [--allow-overlap] [--partial] [--force] [--quiet] FILE...\n"
    "\n"
    "Runs one cycle without questions: reads the logs FILE... in the order given\n"
    "(with --reports: merges the report files FILE...), then writes the report\n"
    "file NAME and its history NAME.history, the text table with --table and the\n"
    "printed table with --print. Nothing goes to standard output; a progress line\n"
    "goes to standard error when it is a terminal.\n"
    "\n"
    "  --report NAME   the report file to write (replaced safely)\n"
    "  --table NAME    also write the summary table to the text file NAME\n"
    "  --print         also print the summary table (PELD_PRINTER)\n"
    "  --reports       the FILEs are report files to merge, not logs; NAME may be\n"
    "                  one of them (the year merged with its month in place)\n"
    "  --month YYYY-MM    count only the lines of that month\n"
    "  --from YYYY-MM-DD  count only the lines of that day and after\n"
    "  --to YYYY-MM-DD    count only the lines up to and including that day\n"
    "  --work-dir DIR  keep the temp logs in DIR (made when missing) instead of a\n"
    "                  private folder next to the report file\n"
    "  --keep-temp     keep the temp logs (and print the private folder's name)\n"
    "  --allow-twice   count a log or report file that is already counted\n"
    "  --allow-overlap merge report files whose sources cover the same time\n"
    "  --partial       with a period: count it from the logs' earliest line in it\n"
    "                  when they do not reach back to its start (recorded)\n"
    "  --force         run inputs that peld check says would count wrongly, and\n"
    "                  logs named out of time order as named\n"
    "                  (LF-only lines, empty, no log, a report file without its\n"
    "                  END line, a station called END, a counter that is no\n"
    "                  number), which are otherwise refused\n"
    "  --quiet         no progress line\n"
    "  -h, --help      show this text and exit\n"
    "  --              the arguments after it are FILEs, also when they begin with -\n"
    "\n"
    "With a period, only the lines of the logs that fall in it are counted: they\n"
    "are copied unchanged into one log in the work folder, and the cycle runs on\n"
    "it (a line's time is its stamp, else the one before it; a connection's lines\n"
    "keep the time of its BBS line for up to 24 hours). Days are whole and both\n"
    "ends are included; either of --from and --to may stand alone. The logs are\n"
    "taken in time order, whatever order they are named in.\n"
    "\n"
    "An option's value may follow it or '=' (--report=NAME).\n"
    "\n"
    "Refused before any work: logs that hold the same lines (a copy, a link, an\n"
    "old copy beside the grown log; --allow-twice), logs named out of time order\n"
    "(--force), a period the logs do not reach back to the start of (--partial).\n"
    "\n"
    "Exit status: 0 every file written; 3 an error stop (one line on standard\n"
    "error); 4 refused before any work; 2 a wrong command line; 75 the period\n"
    "has not ended in the logs yet (nothing written: try again later).\n";

// Stops at the first thing wrong, so one message comes back even when several would apply. `o` may
// be partly filled by then and is of use only after an empty result.
std::string ParseBatchOptions(const std::vector<std::string>& args, BatchOptions& o) {
    static const std::vector<OptionSpec> kOptions = {
        {"--report", true}, {"--table", true}, {"--work-dir", true}, {"--print"}, {"--reports"}, {"--keep-temp"},
        {"--quiet"},        {"--allow-twice"}, {"--allow-overlap"},  {"--force"}, {"--partial"},
    };
    std::vector<OptionSpec> options = kOptions;
    // The two calls must reach the same list for begin and end to form one range, so
    // PeriodOptions() has to keep returning a reference, not a fresh vector.
    options.insert(options.end(), PeriodOptions().begin(), PeriodOptions().end());
    const CommandLine line = ParseCommandLine(args, options, true);
    if (!line.error.empty()) return "peld: " + line.error;
    o.help = line.help;
    // Help leaves before the required arguments are looked for, so `--help` alone is accepted. The
    // result is empty as for a good command line: the caller has to test `help` before using the
    // other fields.
    if (o.help) return {};
    o.report = line.Value("--report");
    o.table = line.Value("--table");
    o.work_dir = line.Value("--work-dir");
    o.print = line.Has("--print");
    o.reports = line.Has("--reports");
    o.keep_temp = line.Has("--keep-temp");
    o.quiet = line.Has("--quiet");
    o.allow_twice = line.Has("--allow-twice");
    o.allow_overlap = line.Has("--allow-overlap");
    o.force = line.Has("--force");
    o.partial = line.Has("--partial");
    // The order typed is kept because it counts: without a period, PrepareBatch refuses logs named
    // out of time order unless --force, while a period's logs are sorted when their lines are
    // copied.
    o.inputs = line.operands;
    PeriodChoice period = PeriodOfCommandLine(line);
    if (!period.error.empty()) return "peld: " + period.error;
    o.period = period.period;
    // Only the copying of a period's lines reads `partial`; without a period the option would be
    // ignored without a word.
    if (o.partial && !o.period)
        return "peld: --partial counts a period from a line inside it: give --month, --from or --to";
    // With a period set, DescribeInputs takes each input for a log, report files included.
    if (o.period && o.reports) return "peld: a period (--month, --from, --to) takes lines of logs, not report files";
    // With neither a report nor a FILE given, this is the message shown, as it is tested first.
    if (o.report.empty()) return "peld: batch needs --report NAME";
    if (o.inputs.empty()) return "peld: batch needs at least one FILE";
    return {};
}

}  // namespace peld
