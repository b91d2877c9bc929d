#include "page/page_command.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "errors/failure.h"
#include "history/activity.h"
#include "history/history_file.h"
#include "history/output_check.h"
#include "merge/held_numbers.h"
#include "merge/made_time.h"
#include "merge/merged_reports.h"
#include "merge/period_label.h"
#include "merge/station_periods.h"
#include "os/file_identity.h"
#include "os/replace_file.h"
#include "os/stream_replacement.h"
#include "page/station_page.h"
#include "report/fold_minutes.h"
#include "text/command_line.h"
#include "text/counted_words.h"

namespace peld {

const char* const kPageUsage =
    "usage: peld page -o PAGE.html [--title TEXT] [--allow-twice]\n"
    "                 [--allow-overlap] [--force] REPORT...\n"
    "\n"
    "Writes one self-contained HTML page of the report files, merged as a\n"
    "report cycle merges them, with any number of stations: the totals (with\n"
    "the connections across a restart and over 24 hours), bar charts of the\n"
    "top stations by connect time and by messages, when the board is busy (by\n"
    "hour, by weekday, a calendar of the days, session lengths: from the\n"
    "activity in the histories), with several files the totals per period\n"
    "(each period by name, with its change against the one before), the new\n"
    "and returning stations, and a heat map of the connect time of the 30\n"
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
    "  --allow-twice           merge a file that is counted more than once\n"
    "                          all the same\n"
    "  --allow-overlap         merge sources that cover the same time (two\n"
    "                          boards' logs)\n"
    "  --force                 merge files whose counters are no number (each\n"
    "                          read as 0)\n"
    "  -h, --help              show this text and exit\n"
    "  --                      the arguments after it are REPORTs, also when\n"
    "                          they begin with -\n"
    "\n"
    "A file that is not a report file, or whose history (REPORT.history)\n"
    "cannot be used, stops the command with status 4 and nothing written; so\n"
    "do, as in peld batch --reports, a file counted more than once, sources\n"
    "that cover the same time and a counter that is no number, unless the\n"
    "option above merges them all the same (then said on standard error and\n"
    "on the page).\n";

namespace {

CommandResult Usage(const std::string& problem) { return {{}, UsageErrorText(problem, kPageUsage), kStatusUsage}; }

CommandResult Refused(const std::string& message) { return {{}, "peld: " + message + "\n", kStatusRefused}; }

// Only the Used state reaches the counting, which dereferences h.history. Refused gives an empty
// text, and the page's list of files then says nothing of a history.
std::string HistoryWords(const HistoryLookup& h) {
    switch (h.state) {
        case HistoryState::None: return "no history";
        case HistoryState::Stale: return "its history is out of date";
        case HistoryState::Refused: return {};
        case HistoryState::Used: break;
    }
    int logs = 0, reports = 0;
    // The conditional picks the counter to raise: a source of any kind but Log counts as a report
    // file.
    for (const Source& s : h.history->sources) (s.kind == SourceKind::Log ? logs : reports) += 1;
    std::string words = "history: " + CountedWords(logs, "log", "logs");
    if (reports > 0) words += ", " + CountedWords(reports, "report file", "report files");
    return words;
}

// The page goes to its file as it is made, by the safe replacement: the old
// page stays whole until the new one is. A device or a pipe named as the page
// gets it whole, as ReplaceFile writes to one. 0 or the errno.
int WritePage(const std::string& name, const PageContent& content) {
    if (KindOfPath(name) == PathKind::Other) return ReplaceFile(name, StationPage(content));
    SafeReplacement out;
    if (int err = StartReplacement(name, out); err != 0) return err;
    out.SkipHash();
    int err = 0;
    WriteStationPage(content, [&](std::string_view piece) {
        if (err == 0) err = out.Write(piece);  // a failed write abandons the replacement
    });
    return err != 0 ? err : out.Commit();
}

}  // namespace

CommandResult RunPageCommand(const std::vector<std::string>& args, CommandStage& stage, const Environment& env) {
    const CommandLine line =
        ParseCommandLine(args, WithMergeOptions({{"--output", true, "-o"}, {"--title", true}}), true);
    if (!line.error.empty()) return Usage(line.error);
    if (line.help) return {kPageUsage, {}, kStatusDone};
    if (!line.Has("--output")) return Usage("-o PAGE.html is missing");
    const std::string page = line.Value("--output");
    const std::vector<std::string>& names = line.operands;
    if (names.empty()) return Usage("no report file given");
    // The check looks each name up, and the merge takes what it found.
    std::vector<FollowedName> followed;
    if (std::string problem = CheckOutputs({{"page", page, false}}, names, followed); !problem.empty())
        return Refused(problem);

    // Of each file, what the page shows of it.
    PageContent content;
    content.files.resize(names.size());
    const auto each = [&](std::size_t k, const HistoryLookup& h) {
        PageFile& pf = content.files[k];
        pf.name = names[k];
        if (h.history) pf.days = PeriodDaysOf(*h.history);
        if (h.history && !pf.days) pf.period = PeriodLabel(*h.history);  // named by its days where it has them
        pf.history = HistoryWords(h);
        AddFileActivity(content.activity, names[k], h);
        if (h.state == HistoryState::Used && h.history)
            if (const std::optional<Activity> a = ActivityOf(*h.history)) pf.doubtful = a->doubtful;
    };
    // Several files are periods: each file's part is learnt from the same
    // reading, every record's connect time kept as it is read. Once read, the
    // merge shows which stations the heat map holds, and only their times are
    // kept on. One file alone is the merged table itself.
    StationPeriods periods;
    StationPeriods* learnt = names.size() > 1 ? &periods : nullptr;
    periods.ExpectFiles(names.size());
    const auto once_read = [&](const StationTable& read) {
        StationTable held = read;
        try {
            FoldStationMinutes(held);
        } catch (const Failure&) {
            return;  // the merge fails with it, and there is no page
        }
        HoldAsReportFile(held);
        periods.KeepTimesOf(HeatStations(held));
    };
    MergedReports reports;
    CommandResult r;
    if (!LoadReportsFor(names, reports, r, MergeAllowedBy(line), each, learnt,
                        learnt ? OnceRead(once_read) : OnceRead(), &followed))
        return r;

    stage.working = true;
    if (line.Has("--title")) content.title = line.Value("--title");
    content.made = MadeTime(env);
    HoldAsReportFile(reports.merged);
    content.merged = std::move(reports.merged);
    content.notes = reports.warnings;
    content.periods = learnt;
    for (std::size_t i = 0; i < names.size(); ++i) {
        PageFile& pf = content.files[i];
        pf.totals = names.size() > 1 ? periods.FileTotals(i) : content.merged.totals;
        pf.stations = names.size() > 1 ? periods.FileStations(i) : StationCount(content.merged);
    }
    if (int error = WritePage(page, content); error != 0) {
        r.err += "peld: " + page + " cannot be written: " + std::strerror(error) + "\n";
        r.status = kStatusStopped;
    }
    return r;
}

}  // namespace peld
