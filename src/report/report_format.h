// The report file: the machine-readable station table, written at every output
// step under the name given at start-up. Its layout, which the writer here
// produces and the report reader, `peld check` and the exports read back:
//
//   "START"
//   "Q1ABC",3,0,1,25,2,0,4,12,1,0
//   "END",4,2,2,15,2,1,4,12,1,0
//
// A START line, one line per station with its quoted callsign and the ten
// counters in the order of the summary table, and the END line with the
// totals. Every line ends in CR LF, as every line the program writes to a
// file does (WriteFileLine); nothing follows the last one.
#pragma once

#include <string>
#include <string_view>

#include "ingest/station_table.h"

namespace peld {

struct FileChannels;

// The text items that open a report and end it (the END record carries the
// totals). A reader outside a report skips items up to a START.
inline constexpr std::string_view kReportStart = "START";
inline constexpr std::string_view kReportEnd = "END";

// How a text item is quoted and what separates the items of a line.
inline constexpr char kReportQuote = '"';
inline constexpr char kReportSeparator = ',';

// True for the record that ends a report: its numbers are the totals.
inline bool IsReportEnd(std::string_view text) { return text == kReportEnd; }

// The START line, without its line end.
std::string ReportStartLine();

// A station's line, or the END line with the totals (label kReportEnd),
// without its line end: the quoted label, then each counter in its compact
// form after a separator.
std::string ReportLine(std::string_view label, const Counters& counters);

// Writes the report file on channel 1, replacing an existing file.
void WriteReportFile(FileChannels& files, const StationTable& stations, const std::string& file_name);

}  // namespace peld
