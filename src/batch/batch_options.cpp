#include "batch/batch_options.h"

#include "text/command_line.h"

namespace peld {

const char* const kBatchUsage =
    "usage: peld batch --report NAME [--table NAME] [--print] [--reports]\n"
    "                  [--work-dir DIR] [--keep-temp] [--allow-twice] [--force] [--quiet]\n"
    "                  FILE...\n"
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
    "  --work-dir DIR  keep the temp logs in DIR (made when missing) instead of a\n"
    "                  private folder next to the report file\n"
    "  --keep-temp     keep the temp logs (and print the private folder's name)\n"
    "  --allow-twice   count a log or report file that is already counted\n"
    "  --force         run inputs that peld check says would count wrongly\n"
    "                  (LF-only lines, empty, no log, a report file without its\n"
    "                  END line, a station called END, a counter that is no\n"
    "                  number), which are otherwise refused\n"
    "  --quiet         no progress line\n"
    "  -h, --help      show this text and exit\n"
    "  --              the arguments after it are FILEs, also when they begin with -\n"
    "\n"
    "An option's value may follow it or '=' (--report=NAME).\n"
    "\n"
    "Exit status: 0 every file written; 3 an error stop (one line on standard\n"
    "error); 4 refused before any work; 2 a wrong command line.\n";

std::string ParseBatchOptions(const std::vector<std::string>& args, BatchOptions& o) {
    static const std::vector<OptionSpec> kOptions = {
        {"--report", true},   {"--table", true},     {"--work-dir", true}, {"--print"},
        {"--reports"},        {"--keep-temp"},       {"--quiet"},          {"--allow-twice"},
        {"--force"},
    };
    const CommandLine line = ParseCommandLine(args, kOptions, true);
    if (!line.error.empty()) return "peld: " + line.error;
    o.help = line.help;
    if (o.help) return {};
    o.report = line.Value("--report");
    o.table = line.Value("--table");
    o.work_dir = line.Value("--work-dir");
    o.print = line.Has("--print");
    o.reports = line.Has("--reports");
    o.keep_temp = line.Has("--keep-temp");
    o.quiet = line.Has("--quiet");
    o.allow_twice = line.Has("--allow-twice");
    o.force = line.Has("--force");
    o.inputs = line.operands;
    if (o.report.empty()) return "peld: batch needs --report NAME";
    if (o.inputs.empty()) return "peld: batch needs at least one FILE";
    return {};
}

}  // namespace peld
