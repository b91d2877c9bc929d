#include "export/export_command.h"

#include <optional>

#include "export/merged_reports.h"
#include "export/station_export.h"

namespace peld {

const char* const kExportUsage =
    "usage: peld export [--csv | --json] REPORT...\n"
    "\n"
    "Prints the stations of the report files on standard output, merged as a\n"
    "report cycle merges them (in the order given, the minutes folded into\n"
    "hours): one row per station with its callsign, the ten counters and its\n"
    "connect time in minutes (60 x HRS + MNS).\n"
    "\n"
    "  --csv    CSV (RFC 4180, CR LF line ends) with a header row; the default\n"
    "  --json   one JSON object: the stations, and the totals of the END line\n"
    "  --help   show this text and exit\n"
    "\n"
    "Callsigns are written in UTF-8, bytes 127 to 255 as code page 437 glyphs.\n"
    "A file that is not a report file, or whose history (REPORT.history)\n"
    "cannot be used, stops the command with status 4 and nothing printed.\n";

namespace {

CommandResult Usage(const std::string& problem) {
    return {{}, "peld: " + problem + "\n" + kExportUsage, kStatusUsage};
}

}  // namespace

CommandResult RunExportCommand(const std::vector<std::string>& args) {
    enum class Format { Csv, Json };
    std::optional<Format> format;
    std::vector<std::string> names;
    bool options_done = false;
    for (const std::string& a : args) {
        if (!options_done && a.size() > 1 && a[0] == '-') {
            if (a == "--") {
                options_done = true;
            } else if (a == "--help" || a == "-h") {
                return {kExportUsage, {}, kStatusDone};
            } else if (a == "--csv" || a == "--json") {
                Format f = a == "--csv" ? Format::Csv : Format::Json;
                if (format && *format != f) return Usage("give only one of --csv and --json");
                format = f;
            } else {
                return Usage("unknown argument '" + a + "'");
            }
            continue;
        }
        names.push_back(a);
    }
    if (names.empty()) return Usage("no report file given");

    MergedReports reports = LoadReports(names, false);
    CommandResult r;
    for (const std::string& w : reports.warnings) r.err += "peld: " + w + "\n";
    if (!reports.error.empty()) {
        r.err += "peld: " + reports.error + "\n";
        r.status = kStatusRefused;
        return r;
    }
    r.out = format == Format::Json ? StationsJson(reports.merged, names) : StationsCsv(reports.merged);
    return r;
}

}  // namespace peld
