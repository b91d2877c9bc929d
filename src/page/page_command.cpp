#include "page/page_command.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

#include "export/merged_reports.h"
#include "history/history_file.h"
#include "page/period_label.h"
#include "os/replace_file.h"
#include "page/station_page.h"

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
    "  -o, --output PAGE.html  the page to write (replaced safely)\n"
    "  --help                  show this text and exit\n"
    "\n"
    "A file that is not a report file, or whose history (REPORT.history)\n"
    "cannot be used, stops the command with status 4 and nothing written.\n";

namespace {

CommandResult Usage(const std::string& problem) {
    return {{}, "peld: " + problem + "\n" + kPageUsage, kStatusUsage};
}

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
    std::string words = "history: " + std::to_string(logs) + (logs == 1 ? " log" : " logs");
    if (reports > 0) words += ", " + std::to_string(reports) + (reports == 1 ? " report file" : " report files");
    return words;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Before any work: the page's folder must exist, and the page must not be one
// of the files it is made from.
std::optional<std::string> CheckOutput(const std::string& page, const std::vector<std::string>& names) {
    std::filesystem::path folder = std::filesystem::path(page).parent_path();
    if (folder.empty()) folder = ".";
    struct stat st{};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return "the folder of " + page + " does not exist";
    if (::stat(page.c_str(), &st) != 0) return std::nullopt;
    if (S_ISDIR(st.st_mode)) return page + " is a folder";
    for (const std::string& name : names) {
        struct stat in{};
        if (::stat(name.c_str(), &in) == 0 && SameFile(st, in)) return page + " is the report file " + name + " itself";
        if (::stat(HistoryFileOf(name).c_str(), &in) == 0 && SameFile(st, in))
            return page + " is the history of " + name;
    }
    return std::nullopt;
}

}  // namespace

CommandResult RunPageCommand(const std::vector<std::string>& args) {
    std::optional<std::string> page;
    std::vector<std::string> names;
    bool options_done = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (!options_done && a.size() > 1 && a[0] == '-') {
            std::optional<std::string> value;
            if (a == "--") {
                options_done = true;
                continue;
            } else if (a == "--help" || a == "-h") {
                return {kPageUsage, {}, kStatusDone};
            } else if (a == "-o" || a == "--output") {
                if (i + 1 == args.size()) return Usage(a + " needs the name of the page");
                value = args[++i];
            } else if (a.rfind("--output=", 0) == 0) {
                value = a.substr(9);
            } else if (a.rfind("-o", 0) == 0) {
                value = a.substr(2);
            } else {
                return Usage("unknown argument '" + a + "'");
            }
            if (page) return Usage("give the page only once (" + a + ")");
            if (value->empty()) return Usage(a + " needs the name of the page");
            page = *value;
            continue;
        }
        names.push_back(a);
    }
    if (!page) return Usage("-o PAGE.html is missing");
    if (names.empty()) return Usage("no report file given");
    if (auto problem = CheckOutput(*page, names)) return Refused(*problem);

    MergedReports reports = LoadReports(names, names.size() > 1);
    CommandResult r;
    for (const std::string& w : reports.warnings) r.err += "peld: " + w + "\n";
    if (!reports.error.empty()) {
        r.err += "peld: " + reports.error + "\n";
        r.status = kStatusRefused;
        return r;
    }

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
    if (int error = ReplaceFile(*page, StationPage(content)); error != 0) {
        r.err += "peld: " + *page + " cannot be written: " + std::strerror(error) + "\n";
        r.status = kStatusStopped;
    }
    return r;
}

}  // namespace peld
