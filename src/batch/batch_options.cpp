#include "batch/batch_options.h"

namespace peld {

const char* const kBatchUsage =
    "usage: peld batch --report NAME [--table NAME] [--print] [--reports]\n"
    "                  [--work-dir DIR] [--keep-temp] [--allow-twice] [--quiet] FILE...\n"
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
    "  --reports       the FILEs are report files to merge, not logs\n"
    "  --work-dir DIR  keep the temp logs in DIR (made when missing) instead of a\n"
    "                  private folder next to the report file\n"
    "  --keep-temp     keep the temp logs (and print the private folder's name)\n"
    "  --allow-twice   count a log or report file that is already counted\n"
    "  --quiet         no progress line\n"
    "  --help          show this text and exit\n"
    "\n"
    "Exit status: 0 every file written; 3 an error stop (one line on standard\n"
    "error); 4 refused before any work; 2 a wrong command line.\n";

namespace {

// The value of an option that takes one: the next argument.
bool TakeValue(const std::vector<std::string>& args, std::size_t& i, std::string& value, std::string& error) {
    if (i + 1 >= args.size() || args[i + 1].empty()) {
        error = "peld: option '" + args[i] + "' needs a value";
        return false;
    }
    value = args[++i];
    return true;
}

}  // namespace

std::string ParseBatchOptions(const std::vector<std::string>& args, BatchOptions& o) {
    std::string error;
    bool options_ended = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (options_ended || a.empty() || a[0] != '-' || a == "-") {
            o.inputs.push_back(a);
            continue;
        }
        if (a == "--") options_ended = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--report") { if (!TakeValue(args, i, o.report, error)) return error; }
        else if (a == "--table") { if (!TakeValue(args, i, o.table, error)) return error; }
        else if (a == "--work-dir") { if (!TakeValue(args, i, o.work_dir, error)) return error; }
        else if (a == "--print") o.print = true;
        else if (a == "--reports") o.reports = true;
        else if (a == "--keep-temp") o.keep_temp = true;
        else if (a == "--quiet") o.quiet = true;
        else if (a == "--allow-twice") o.allow_twice = true;
        else return "peld: unknown argument '" + a + "'";
    }
    if (o.help) return {};
    if (o.report.empty()) return "peld: batch needs --report NAME";
    if (o.inputs.empty()) return "peld: batch needs at least one FILE";
    return {};
}

}  // namespace peld
