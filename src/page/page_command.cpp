#include "page/page_command.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "history/history_file.h"
#include "history/output_check.h"
#include "merge/held_numbers.h"
#include "merge/merged_reports.h"
#include "os/clock.h"
#include "os/replace_file.h"
#include "page/period_label.h"
#include "page/station_page.h"
#include "text/command_line.h"
#include "text/counted_words.h"

namespace peld {

const char* const kPageUsage =
    "usage: peld page -o PAGE.html [--title TEXT] REPORT...\n"
    "\n"
    "Writes one self-contained HTML page of the report files, merged as a\n"
    "report cycle merges them, with any number of stations: the totals, bar\n"
    "charts of the top stations by connect time and by messages, with several\n"
    "files a chart of the totals per file (one period each, labelled by the\n"
    "dates of its history) and a heat map of the connect time of the 30\n"
    "stations with the most by period, a legend of the columns, and the full\n"
    "station table (the most connect time first, with the first and last\n"
    "period of each station), sortable by any column. Every value is the one\n"
    "the report file holds. The page loads nothing and reads in light and dark\n"
    "colour schemes, and without scripts or styles.\n"
    "\n"
    "  -o, --output PAGE.html  the page to write (replaced safely); also\n"
    "                          -oPAGE.html and --output=PAGE.html\n"
    "  --title TEXT            the page's title and heading (shown as text);\n"
    "                          \"Station statistics\" when not given\n"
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

// When the page is made, in UTC to the minute; SOURCE_DATE_EPOCH (seconds
// since 1970), when set, stands for the clock, so that a page can be made
// again byte for byte.
std::string MadeTime(const Environment& env) {
    return UtcMinuteText(env.source_date_epoch ? *env.source_date_epoch : WallClockSeconds());
}

}  // namespace

CommandResult RunPageCommand(const std::vector<std::string>& args, CommandStage& stage, const Environment& env) {
    const CommandLine line = ParseCommandLine(args, {{"--output", true, "-o"}, {"--title", true}}, true);
    if (!line.error.empty()) return Usage(line.error);
    if (line.help) return {kPageUsage, {}, kStatusDone};
    if (!line.Has("--output")) return Usage("-o PAGE.html is missing");
    const std::string page = line.Value("--output");
    const std::vector<std::string>& names = line.operands;
    if (names.empty()) return Usage("no report file given");
    if (std::string problem = CheckOutputs({{"page", page, false}}, names, true); !problem.empty())
        return Refused(problem);

    MergedReports reports;
    CommandResult r;
    if (!LoadReportsFor(names, names.size() > 1, reports, r)) return r;

    stage.working = true;
    PageContent content;
    if (line.Has("--title")) content.title = line.Value("--title");
    content.made = MadeTime(env);
    HoldAsReportFile(reports.merged);
    content.merged = std::move(reports.merged);
    content.periods = &reports.periods;
    content.notes = reports.warnings;
    for (std::size_t i = 0; i < reports.files.size(); ++i) {
        const ReportFile& f = reports.files[i];
        PageFile pf;
        pf.name = f.name;
        if (f.history.history) pf.period = PeriodLabel(*f.history.history);
        pf.history = HistoryWords(f.history);
        // One file alone is the merged table itself.
        pf.totals = names.size() > 1 ? reports.periods.FileTotals(i) : content.merged.totals;
        pf.stations = names.size() > 1 ? reports.periods.FileStations(i) : StationCount(content.merged);
        content.files.push_back(std::move(pf));
    }
    if (int error = ReplaceFile(page, StationPage(content)); error != 0) {
        r.err += "peld: " + page + " cannot be written: " + std::strerror(error) + "\n";
        r.status = kStatusStopped;
    }
    return r;
}

}  // namespace peld
