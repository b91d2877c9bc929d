#include "table/table_command.h"

#include <cstring>

#include "console/console_sinks.h"
#include "console/printer.h"
#include "errors/failure.h"
#include "errors/failure_text.h"
#include "history/output_check.h"
#include "merge/merged_reports.h"
#include "os/replace_file.h"
#include "report/summary_table.h"
#include "table/text_sink.h"
#include "text/command_line.h"

namespace peld {

const char* const kTableUsage =
    "usage: peld table [-o FILE] [--print] [--allow-twice] [--allow-overlap]\n"
    "                  [--force] REPORT...\n"
    "\n"
    "Writes the summary table of the report files, merged as a report cycle\n"
    "merges them (in the order given, the minutes folded into hours), with any\n"
    "number of stations: the table the output step writes, with its header, one\n"
    "row per station, its continuation lines, the TOTALS row and CR LF line\n"
    "ends. It goes to standard output unless -o or --print is given.\n"
    "\n"
    "  -o, --output FILE  write the table to FILE (replaced safely)\n"
    "  --print            print the table on the printer (PELD_PRINTER)\n"
    "  --allow-twice      merge a file that is counted more than once all the same\n"
    "  --allow-overlap    merge sources that cover the same time (two boards' logs)\n"
    "  --force            merge files whose counters are no number (each read as 0)\n"
    "  -h, --help         show this text and exit\n"
    "  --                 the arguments after it are REPORTs, also when they\n"
    "                     begin with -\n"
    "\n"
    "A file that is not a report file, or whose history (REPORT.history)\n"
    "cannot be used, stops the command with status 4 and nothing written; so\n"
    "do a file counted more than once, sources that cover the same time and a\n"
    "counter that is no number, as in peld batch --reports, unless the option\n"
    "above merges them all the same (then said on standard error); so does a\n"
    "FILE that is one of the REPORTs or a history, is named like one,\n"
    "or is a folder or in a missing folder. A FILE that cannot be written or a\n"
    "printer failure ends it with status 3.\n";

namespace {

CommandResult Usage(const std::string& problem) { return {{}, UsageErrorText(problem, kTableUsage), kStatusUsage}; }

CommandResult Refused(const std::string& message) { return {{}, "peld: " + message + "\n", kStatusRefused}; }

// The first line of what the print command said, then forgotten.
std::string PrinterSaid(Printer& printer) {
    std::string said = printer.messages;
    printer.messages.clear();
    printer.messages_cut = false;
    if (std::size_t end = said.find('\n'); end != std::string::npos) said.resize(end);
    return said;
}

// The table on the printer, by the output step's own path. Returns the
// message of a printer failure (without "peld: "), empty when printed; what
// the print command said besides (and that lp is missing) goes to `said`.
std::string PrintTable(const StationTable& table, const Environment& env, std::string& said) {
    Printer printer;
    UsePrinterSettings(printer, env);
    std::string failure;
    try {
        PrinterSink out(printer);
        WriteSummaryTable(table, out);
        PrinterEndTable(printer);
    } catch (const Failure& f) {
        failure = "error " + FailureText(f.number) + ": " + kPrinterDevice;
        if (std::string first = PrinterSaid(printer); !first.empty()) failure += " (" + first + ")";
    }
    PrinterShutdown(printer);
    if (!printer.messages.empty()) {
        said += printer.messages;
        if (said.back() != '\n') said += '\n';
    }
    if (printer.messages_cut) said += "peld: more of what the print command wrote was left out\n";
    if (printer.spooler_missing) said += kNoSpoolerText;
    return failure;
}

}  // namespace

CommandResult RunTableCommand(const std::vector<std::string>& args, CommandStage& stage, const Environment& env) {
    const CommandLine line = ParseCommandLine(args, WithMergeOptions({{"--output", true, "-o"}, {"--print"}}), true);
    if (!line.error.empty()) return Usage(line.error);
    if (line.help) return {kTableUsage, {}, kStatusDone};
    const std::vector<std::string>& names = line.operands;
    if (names.empty()) return Usage("no report file given");
    const bool to_file = line.Has("--output");
    const bool to_printer = line.Has("--print");
    const std::string file = line.Value("--output");
    if (to_file)
        if (std::string problem = CheckOutputs({{"table", file, false}}, names, true); !problem.empty())
            return Refused(problem);

    MergedReports reports;
    CommandResult r;
    if (!LoadReportsFor(names, reports, r, MergeAllowedBy(line))) return r;

    stage.working = true;
    TextSink text;
    WriteSummaryTable(reports.merged, text);
    if (!to_file && !to_printer) {
        r.out = text.Text();
        return r;
    }
    if (to_file) {
        if (int error = ReplaceFile(file, text.Text()); error != 0) {
            r.err += "peld: " + file + " cannot be written: " + std::strerror(error) + "\n";
            r.status = kStatusStopped;
            return r;
        }
    }
    if (to_printer) {
        std::string said;
        if (std::string failure = PrintTable(reports.merged, env, said); !failure.empty()) {
            r.err += "peld: " + failure + "\n";
            r.status = kStatusStopped;
        }
        r.err += said;
    }
    return r;
}

}  // namespace peld
