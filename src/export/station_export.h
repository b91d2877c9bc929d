// The merged stations as CSV or JSON, for a spreadsheet or jq.
//
// CSV (RFC 4180, CR LF line ends): the header row
//   CALL,CONN,REJ'S,HRS,MNS,ST,SP,SB,FWD,KILLED,KT,MINUTES
// then one row per station in table order; no totals row, so that a column
// sum is the total. A callsign holding a comma, a double quote, a CR or LF,
// or a blank at either end is quoted, its quotes doubled.
//
// JSON: one object,
//   {"format":"peld-export","version":1,"reports":["A.RPT",…],
//    "stations":[{"call":"Q1ABC","conn":3,"rejs":0,"hrs":1,"mns":25,"st":2,
//                 "sp":0,"sb":4,"fwd":12,"killed":1,"kt":0,"minutes":85},…],
//    "totals":{"conn":…,"minutes":…},
//    "activity":{"hours":…},"without_activity":["OLD.RPT",…]}
// with "totals" the END line of the merged report (its own sums, folded on
// their own like the report file's), "activity" when the board was busy,
// summed over the files whose histories say it (in the history's form,
// history/history_json.h; null when none does), and "without_activity" the
// files whose history does not, which it leaves out.
//
// By period (one row per station and report file, for a spreadsheet's pivot
// table): CSV with PERIOD before CALL, the period's rows one after another;
// JSON with, instead of "stations" and "totals", one object per period:
//   {"format":"peld-export","version":1,"by":"period","reports":[…],
//    "periods":[{"period":"Oct 2026","report":"2026-10.RPT",
//                "stations":[{"call":…},…],"totals":{…}},…]}
// A period's name is not a callsign: its controls become '?', the formula
// guard is the same.
//
// Both: callsigns in UTF-8 with bytes 127 to 255 and the control characters 0
// to 31 as code page 437 glyphs, so that no control reaches a terminal that
// shows them (JSON keeps the text exact apart from those glyphs); in CSV a
// callsign that begins with =, +, -, @, a tab or CR gets a leading ', so that
// a spreadsheet takes it as text and not as a formula; the
// counters as the shortest decimal that reads back as the same value;
// MINUTES = 60 x HRS + MNS.
#pragma once

#include <string>
#include <vector>

#include "ingest/station_table.h"
#include "merge/merged_activity.h"

namespace peld {

std::string StationsCsv(const StationTable& table);
std::string StationsJson(const StationTable& table, const std::vector<std::string>& report_names,
                         const MergedActivity& activity = {});

// One period of an export by period: a report file and its stations as it
// alone holds them (callsigns and order those of the merge; the totals its
// END line's).
struct ExportPeriod {
    std::string name;    // "Oct 2026" by its history, else the file's name
    std::string report;  // the file
    StationTable table;
    MergedActivity activity = {};  // that file's alone
};

std::string PeriodsCsv(const std::vector<ExportPeriod>& periods);
std::string PeriodsJson(const std::vector<ExportPeriod>& periods);

// A field as RFC 4180 writes it.
std::string CsvField(const std::string& text);

// A callsign's cell: its glyphs, the formula guard, then as a field.
std::string CsvCallsign(std::string_view callsign);

// Any other text's cell (a period's name, a file's): its controls as '?',
// the formula guard, then as a field.
std::string CsvText(std::string_view text);

}  // namespace peld
