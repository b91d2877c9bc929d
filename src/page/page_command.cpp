#include "page/page_command.h"

#include <cerrno>
#include <cstring>
#include <optional>

#include "export/merged_reports.h"
#include "history/history_file.h"
#include "history/output_check.h"
#include "page/period_label.h"
#include "os/replace_file.h"
#include "page/station_page.h"
#include "text/command_line.h"
#include "text/counted_words.h"

namespace peld {

const char* const kPageUsage =
    "usage: peld page -o PAGE.html REPORT...\n"
    "\n"
    "Writes one self-contained HTML page of the report files, merged as a\n"
    "report cycle merges them: the totals, bar charts of the top stations by\n"
    "connect time and by messages, with several files a chart of the totals\n"
    "per file (one period each, labelled by the dates of its history), and the\n"
    "full station table, sortable by any column. The page loads nothing and\n"
    "reads in light and dark colour schemes, and without scripts or styles.\n"
    "\n"
    "  -o, --output PAGE.html  the page to write (replaced safely); also\n"
    "                          -oPAGE.html and --output=PAGE.html\n"
    "  -h, --help              show this text and exit\n"
    "  --                      the arguments after it are REPORTs, also when\n"
    "                          they begin with -\n"
    "\n"
    "A file that is not a report file, or whose history (REPORT.history)\n"
    "cannot be used, stops the command with status 4 and nothing written.\n";

namespace {

CommandResult Usage(const std::string& problem) { return {{}, UsageErrorText(problem, kPageUsage), kStatusUsage}; }

CommandResult Refused(const std::string& message) { return {{}, "peld: " + message + "\n", kStatusRefused}; }

std::string HistoryWords(const HistoryLookup& h) {
    switch (h.state) {
        case HistoryState::None: return "no history";
        case HistoryState::Stale: return "its history is out of date";
        case HistoryState::Refused: return {};
        case HistoryState::Used: break;
    }
    int logs = 0, reports = 0;
    for (const Source& s : h.history->sources) (s.kind == SourceKind::Log ? logs : reports) += 1;
    std::string words = "history: " + CountedWords(logs, "log", "logs");
    if (reports > 0) words += ", " + CountedWords(reports, "report file", "report files");
    return words;
}

}  // namespace

CommandResult RunPageCommand(const std::vector<std::string>& args, CommandStage& stage) {
    const CommandLine line = ParseCommandLine(args, {{"--output", true, "-o"}}, true);
    if (!line.error.empty()) return Usage(line.error);
    if (line.help) return {kPageUsage, {}, kStatusDone};
    if (!line.Has("--output")) return Usage("-o PAGE.html is missing");
    const std::string page = line.Value("--output");
    const std::vector<std::string>& names = line.operands;
    if (names.empty()) return Usage("no report file given");
    if (std::string problem = CheckOutputs({{"page", page, false}}, names, true); !problem.empty())
        return Refused(problem);

    MergedReports reports = LoadReports(names, names.size() > 1);
    CommandResult r;
    for (const std::string& w : reports.warnings) r.err += "peld: " + w + "\n";
    if (!reports.error.empty()) {
        r.err += "peld: " + reports.error + "\n";
        r.status = kStatusRefused;
        return r;
    }

    stage.working = true;
    PageContent content;
    content.merged = std::move(reports.merged);
    content.notes = reports.warnings;
    for (ReportFile& f : reports.files) {
        PageFile pf;
        pf.name = f.name;
        if (f.history.history) pf.period = PeriodLabel(*f.history.history);
        pf.history = HistoryWords(f.history);
        // One file alone is the merged table itself.
        const StationTable& own = names.size() > 1 ? f.table : content.merged;
        pf.totals = own.totals;
        pf.stations = StationCount(own);
        content.files.push_back(std::move(pf));
    }
    if (int error = ReplaceFile(page, StationPage(content)); error != 0) {
        r.err += "peld: " + page + " cannot be written: " + std::strerror(error) + "\n";
        r.status = kStatusStopped;
    }
    return r;
}

}  // namespace peld
