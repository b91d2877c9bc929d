/*
 * Merges report files into one summary table and delivers it as text for standard output, as a
 * paged file, on the printer, or in the last two ways at once. RunTableCommand first settles what
 * the command line can get wrong, then LoadReportsFor merges the files and calls back with their
 * histories, from which the dates and the connection activity are gathered. From these come one
 * title line and one set of notes, used for whichever output is asked for. Messages and status
 * gather in the CommandResult that is returned.
 */
#include "table/table_command.h"

#include <unistd.h>

#include <cstring>

#include "console/printer.h"
#include "errors/failure.h"
#include "errors/failure_text.h"
#include "history/output_check.h"
#include "merge/held_numbers.h"
#include "merge/made_time.h"
#include "merge/merged_activity.h"
#include "merge/merged_reports.h"
#include "merge/period_label.h"
#include "os/is_terminal.h"
#include "os/replace_file.h"
#include "report/summary_table.h"
#include "table/activity_lines.h"
#include "table/table_pages.h"
#include "table/text_sink.h"
#include "text/command_line.h"

namespace peld {

// The page limits and the default of 60 are typed out here, while the code takes them from
// kShortestPage, kLongestPage and kDefaultPageLength: they change together.
const char* const kTableUsage =
    "usage: peld table [-o FILE] [--print] [--title TEXT] [--page-length N]\n"
    "                  [--allow-twice] [--allow-overlap] [--force] REPORT...\n"
    "\n"
    "Writes the summary table of the report files, merged as a report cycle\n"
    "merges them (in the order given, the minutes folded into hours), with any\n"
    "number of stations: the table the output step writes, with its header, one\n"
    "row per station, its continuation lines, the TOTALS row and CR LF line\n"
    "ends, under a title line: the title, the period the files cover (the dates\n"
    "of their histories, else their names) and when it was made (UTC;\n"
    "SOURCE_DATE_EPOCH stands for the clock). It goes to standard output unless\n"
    "-o or --print is given; on a terminal, the bytes of callsigns that are no\n"
    "printable ASCII show as their code page 437 glyphs. In a file and on the\n"
    "printer it comes in pages, each with the title line and the header at its\n"
    "top and its number at its foot, a form feed between them. Under the\n"
    "TOTALS row stand the connections across a restart of the board and those\n"
    "longer than 24 hours, with their connect time and its share of the\n"
    "table's, and the files whose history does not say them.\n"
    "\n"
    "  -o, --output FILE  write the table to FILE (replaced safely)\n"
    "  --print            print the table on the printer (PELD_PRINTER); the lp\n"
    "                     spooler's job is named after the title line\n"
    "  --title TEXT       the title (\"Station statistics\" when not given)\n"
    "  --page-length N    lines per page of -o and --print, 6 to 9999 (60)\n"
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
    "printer failure (also lp without a default queue) ends it with status 3.\n";

namespace {

// What lp takes as a job's name.
constexpr std::size_t kLongestJobName = 255;

CommandResult Usage(const std::string& problem) { return {{}, UsageErrorText(problem, kTableUsage), kStatusUsage}; }

CommandResult Refused(const std::string& message) { return {{}, "peld: " + message + "\n", kStatusRefused}; }

// The lines of a page: a whole number from kShortestPage to kLongestPage;
// 0 when `text` is none.
int PageLength(const std::string& text) {
    // Digits alone, four at most, so std::stoi below can neither throw nor overflow: "-5", "+60"
    // and "12x" give 0, "0060" is 60.
    if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
    const int n = std::stoi(text);
    return n >= kShortestPage && n <= kLongestPage ? n : 0;
}

// The title line cut to what lp takes, never inside a UTF-8 character.
std::string JobName(const std::string& line) {
    if (line.size() <= kLongestJobName) return line;
    // line[end] is the first byte left out; while it continues a character, the cut moves back.
    // With a two-byte character at bytes 254 and 255 it moves from 255 to 254 and the whole
    // character goes.
    std::size_t end = kLongestJobName;
    while (end > 0 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) --end;
    return line.substr(0, end);
}

// The first line of what the print command said, then forgotten.
std::string PrinterSaid(Printer& printer) {
    // What is taken here goes into the failure message; clearing it keeps PrintTable from saying
    // it again after the shutdown.
    std::string said = printer.messages;
    printer.messages.clear();
    printer.messages_cut = false;
    if (std::size_t end = said.find('\n'); end != std::string::npos) said.resize(end);
    return said;
}

// The table in pages on the printer, by the output step's printer: the pages
// are made of the lines the printer puts on paper, so that each page holds
// what it says. Returns the message of a printer failure (without "peld: "),
// empty when printed; what the print command said besides (and that lp is
// missing) goes to `said`.
std::string PrintTable(const StationTable& table, const std::string& notes, const std::string& title_line,
                       int page_length, const Environment& env, std::string& said) {
    Printer printer;
    UsePrinterSettings(printer, env);
    // Settings and job title are in place before the first write, and PrintsToSpooler is asked
    // after the settings are.
    printer.job_title = JobName(title_line);
    TextSink paper(PrintsToSpooler(printer) ? TextForm::SpoolerPaper : TextForm::Paper);
    WriteSummaryTable(table, paper);
    std::string failure;
    try {
        PrinterWritePaper(printer, PagedTable(paper.Text() + notes, title_line, page_length));
        // Inside the try as well, so a failure at the table's end is reported like one in its
        // lines.
        PrinterEndTable(printer);
    } catch (const Failure& f) {
        // Taken once, before the branches: the text helps decide which message applies and is
        // quoted in both.
        const std::string first = PrinterSaid(printer);
        // lp without a queue fails as a printer that is not ready would;
        // said as it is, since the remedy is the machine's setting.
        if (PrintsToSpooler(printer) && SaidNoDefaultQueue(first)) {
            failure = std::string(kNoDefaultQueueText) + " (" + first + ")";
        } else {
            failure = "error " + FailureText(f.number) + ": " + kPrinterDevice;
            if (!first.empty()) failure += " (" + first + ")";
        }
    }
    // Reached after success and failure alike, since a Failure was caught above; the messages are
    // read after it, so that those of the shutdown are included.
    PrinterShutdown(printer);
    if (!printer.messages.empty()) {
        said += printer.messages;
        if (said.back() != '\n') said += '\n';
    }
    if (printer.messages_cut) said += "peld: more of what the print command wrote was left out\n";
    if (printer.spooler_missing) said += kNoSpoolerText;
    // Empty even when `said` is not: words from the print command alone do not make a failure.
    return failure;
}

}  // namespace

CommandResult RunTableCommand(const std::vector<std::string>& args, CommandStage& stage, const Environment& env) {
    // The terminal question is settled here, so the overload below works from its arguments and
    // can be run for either answer.
    return RunTableCommand(args, stage, env, IsTerminal(STDOUT_FILENO));
}

CommandResult RunTableCommand(const std::vector<std::string>& args, CommandStage& stage, const Environment& env,
                              bool to_terminal) {
    const CommandLine line = ParseCommandLine(
        args, WithMergeOptions({{"--output", true, "-o"}, {"--print"}, {"--title", true}, {"--page-length", true}}),
        true);
    if (!line.error.empty()) return Usage(line.error);
    if (line.help) return {kTableUsage, {}, kStatusDone};
    const bool to_file = line.Has("--output");
    const bool to_printer = line.Has("--print");
    int page_length = kDefaultPageLength;
    if (line.Has("--page-length")) {
        page_length = PageLength(line.Value("--page-length"));
        if (page_length == 0)
            return Usage("--page-length takes a number of lines from " + std::to_string(kShortestPage) + " to " +
                         std::to_string(kLongestPage) + ", not '" + line.Value("--page-length") + "'");
        if (!to_file && !to_printer) return Usage("--page-length needs -o or --print: standard output has no pages");
    }
    const std::vector<std::string>& names = line.operands;
    if (names.empty()) return Usage("no report file given");
    const std::string file = line.Value("--output");
    // The check looks each name up, and the merge takes what it found.
    std::vector<FollowedName> followed;
    // Settled before a report is loaded. Without -o there is no file to clash with the inputs, and
    // the load gets no look-ups to reuse.
    if (to_file)
        if (std::string problem = CheckOutputs({{"table", file, false}}, names, followed); !problem.empty())
            return Refused(problem);

    // The period: the days of the histories that have them, else the names.
    PeriodSpan dates;
    std::vector<std::string> unnamed;
    MergedActivity activity;
    const auto each = [&](std::size_t k, const HistoryLookup& h) {
        // A missing history is tested before it is read. Without one, or with one that gives no
        // days, the file goes by its name in the title's period; its activity is recorded either
        // way.
        if (!h.history || !dates.Add(*h.history)) unnamed.push_back(names[k]);
        AddFileActivity(activity, names[k], h);
    };
    MergedReports reports;
    CommandResult r;
    // On false `r` already holds the message and the status. On success it can hold notes on
    // merges that were allowed, so later text is appended to err.
    if (!LoadReportsFor(names, reports, r, MergeAllowedBy(line), each, nullptr, {}, to_file ? &followed : nullptr))
        return r;

    stage.working = true;
    // Made once, so file, printer and lp job name bear the same title and time.
    const std::string title_line = TitleLine(line.Has("--title") ? line.Value("--title") : kDefaultTableTitle,
                                             PeriodText(dates.Label(" - "), unnamed), MadeTime(env));
    // Under the totals, in the table's line ends.
    std::string notes;
    // ActivityLines gives its lines without ends; with no activity in any file the notes are empty
    // and the table ends with its totals.
    for (const std::string& note : ActivityLines(activity)) notes += note + "\r\n";
    // Standard output gets no pages, and only here does it matter whether it is a terminal.
    if (!to_file && !to_printer) {
        TextSink text(to_terminal ? TextForm::Terminal : TextForm::File);
        WriteSummaryTable(reports.merged, text);
        r.out = TitledTable(text.Text() + notes, title_line);
        return r;
    }
    // With both -o and --print the file goes first, and its failure returns before a line is
    // printed.
    if (to_file) {
        TextSink text;
        WriteSummaryTable(reports.merged, text);
        if (int error = ReplaceFile(file, PagedTable(text.Text() + notes, title_line, page_length)); error != 0) {
            r.err += "peld: " + file + " cannot be written: " + std::strerror(error) + "\n";
            r.status = kStatusStopped;
            return r;
        }
    }
    if (to_printer) {
        std::string said;
        if (std::string failure = PrintTable(reports.merged, notes, title_line, page_length, env, said);
            !failure.empty()) {
            r.err += "peld: " + failure + "\n";
            r.status = kStatusStopped;
        }
        // Added on success too: the status can be 0 with the print command's words on standard
        // error.
        r.err += said;
    }
    return r;
}

}  // namespace peld
