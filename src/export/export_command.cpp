/*
 * Turns a list of report files into one CSV or JSON text, either merged by station or split by
 * file. The command line is checked first, then LoadReportsFor merges the files and hands each
 * one's history to a callback that collects period names and activity. By station, the merged
 * table is written directly. By period, PeriodsOf reads the files a second time and takes only the
 * callsigns and their order from the merge. The position of a file among the operands is its index
 * in all the per-file vectors, which must keep that order.
 */
#include "export/export_command.h"

#include "export/station_export.h"
#include "merge/held_numbers.h"
#include "merge/merged_activity.h"
#include "merge/merged_reports.h"
#include "merge/period_label.h"
#include "merge/station_periods.h"
#include "text/command_line.h"

namespace peld {

// Goes to standard output with status 0 for --help, and into the error text for a wrong command
// line. The defaults it promises, CSV and by station, are set in RunExportCommand and have to
// change together with it.
const char* const kExportUsage =
    "usage: peld export [--csv | --json] [--by station|period] [--allow-twice]\n"
    "                   [--allow-overlap] [--force] REPORT...\n"
    "\n"
    "Prints the stations of the report files on standard output, merged as a\n"
    "report cycle merges them (in the order given, the minutes folded into\n"
    "hours), with any number of stations: one row per station with its\n"
    "callsign, the ten counters and its connect time in minutes (60 x HRS +\n"
    "MNS). Each value is the one the report file of that cycle holds, in the\n"
    "shortest form that reads back as it (50.8; 32666490 for 3.266649E+07).\n"
    "\n"
    "  --csv            CSV (RFC 4180, CR LF line ends) with a header row; the\n"
    "                   default\n"
    "  --json           one JSON object: the stations, the totals of the END\n"
    "                   line, and when the board was busy (the activity of the\n"
    "                   files' histories, and the files whose history has none)\n"
    "  --by station     one row per station, the files merged; the default\n"
    "  --by period      one row per station and file (a period), for a\n"
    "                   spreadsheet: first a column PERIOD, the period its\n"
    "                   history names (Oct 2026, Oct 12-31 2026 (partial), or its\n"
    "                   days), else the file's name; each row as that file holds\n"
    "                   it, the files one after another\n"
    "  --allow-twice    merge a file that is counted more than once all the same\n"
    "  --allow-overlap  merge sources that cover the same time (two boards' logs)\n"
    "  --force          merge files whose counters are no number (each read as 0)\n"
    "  -h, --help       show this text and exit\n"
    "  --               the arguments after it are REPORTs, also when they begin\n"
    "                   with -\n"
    "\n"
    "Callsigns are written in UTF-8, bytes 127 to 255 and control characters as\n"
    "their code page 437 glyphs, so that none reaches a terminal as a control;\n"
    "in CSV a callsign that begins with =, +, -, @, a tab or CR gets a leading '\n"
    "so that a spreadsheet takes it as text.\n"
    "A file that is not a report file, or whose history (REPORT.history)\n"
    "cannot be used, stops the command with status 4 and nothing printed; so\n"
    "do, as in peld batch --reports, a file counted more than once, sources\n"
    "that cover the same time and a counter that is no number, unless the\n"
    "option above merges them all the same (then said on standard error).\n";

namespace {

// Leaves standard output empty, so a script that redirects it gets no usage text among its data.
CommandResult Usage(const std::string& problem) { return {{}, UsageErrorText(problem, kExportUsage), kStatusUsage}; }

// Each file's stations as that file alone holds them, by a second reading of
// the files as one cycle (as the page's heat map has them), so that the
// callsigns and their order are the merge's. The error (without "peld: ") of
// that reading; empty when read.
std::string PeriodsOf(const std::vector<std::string>& names, const std::vector<std::string>& period_names,
                      const StationTable& merged, std::vector<ExportPeriod>& periods) {
    StationPeriods read;
    read.KeepTimesOf({});
    read.KeepRows();
    // Returns before `periods` is resized, so on an error the caller's vector is unchanged.
    if (std::string error = LoadPeriods(names, read); !error.empty()) return error;
    periods.resize(names.size());
    for (std::size_t f = 0; f < names.size(); ++f) {
        // A file without a period name goes by its operand as typed: with names a.rpt and b.rpt
        // and period names "Oct 2026" and "", the periods are called Oct 2026 and b.rpt.
        periods[f].name = period_names[f].empty() ? names[f] : period_names[f];
        periods[f].report = names[f];
        periods[f].table.totals = read.FileTotals(f);
    }
    // Stations are numbered from 1 in the second reading, so index 0 of the merged table asks for
    // rows of station 1. This holds only while both readings meet the stations in the same order.
    // Going station by station gives every file its rows in merge order, and a station lands only
    // in the files it has a row for: one found in the second file alone is added to periods[1] and
    // not to periods[0].
    for (std::size_t i = 0; i < merged.stations.size(); ++i)
        for (const PeriodRow& row : read.Rows(static_cast<int>(i + 1)))
            periods[row.file].table.stations.push_back({merged.stations[i].callsign, row.numbers});
    return {};
}

}  // namespace

CommandResult RunExportCommand(const std::vector<std::string>& args, CommandStage& stage) {
    const CommandLine line = ParseCommandLine(args, WithMergeOptions({{"--csv"}, {"--json"}, {"--by", true}}), true);
    // Tested before --help, so a faulty command line is reported even when help is asked for too.
    if (!line.error.empty()) return Usage(line.error);
    if (line.help) return {kExportUsage, {}, kStatusDone};
    if (line.Has("--csv") && line.Has("--json")) return Usage("give only one of --csv and --json");
    const bool json = line.Has("--json");
    const std::string by = line.Has("--by") ? line.Value("--by") : "station";
    if (by != "station" && by != "period") return Usage("--by '" + by + "' is neither station nor period");
    const std::vector<std::string>& names = line.operands;
    if (names.empty()) return Usage("no report file given");

    MergedReports reports;
    CommandResult r;
    // Sized before the loading because the callback writes by file index and never appends.
    std::vector<std::string> period_names(names.size());
    MergedActivity activity;  // of all the files
    // Of each file, by period only: a file's activity is some 700 bytes, and
    // a merge by station of thousands of files holds the sum alone.
    std::vector<MergedActivity> activities(by == "period" ? names.size() : 0);
    // Captures the vectors by reference, so it must not outlive this call. A file without a
    // history keeps its empty period name, which PeriodsOf replaces by the file name.
    const EachHistory each = [&](std::size_t k, const HistoryLookup& h) {
        if (by == "period") {
            if (h.history) period_names[k] = PeriodName(*h.history);
            AddFileActivity(activities[k], names[k], h);
        } else {
            AddFileActivity(activity, names[k], h);
        }
    };
    // On false, `r` already carries the messages and status to return. On true it may still hold
    // text for standard error, which is why later code adds to r.err and does not assign it.
    if (!LoadReportsFor(names, reports, r, MergeAllowedBy(line), each)) return r;
    // The refusals of the merge are behind: a failure that escapes from here on ends with
    // kStatusStopped, no longer with kStatusRefused.
    stage.working = true;
    // Has to come before the station output, which prints the counters of this table as they
    // stand.
    HoldAsReportFile(reports.merged);
    if (by == "station") {
        r.out = json ? StationsJson(reports.merged, names, activity) : StationsCsv(reports.merged);
        return r;
    }
    std::vector<ExportPeriod> periods;
    // The files are opened again here and may have changed since the first reading, so this step
    // can still refuse; r.out is empty until then.
    if (std::string error = PeriodsOf(names, period_names, reports.merged, periods); !error.empty()) {
        r.err += "peld: " + error + "\n";
        r.status = kStatusRefused;
        return r;
    }
    // Must precede PeriodsJson, which writes each period's activity; PeriodsCsv does not use it.
    // Both vectors have one entry per operand here, and the double bound keeps the index inside
    // each.
    for (std::size_t k = 0; k < periods.size() && k < activities.size(); ++k)
        periods[k].activity = std::move(activities[k]);
    r.out = json ? PeriodsJson(periods) : PeriodsCsv(periods);
    return r;
}

}  // namespace peld
