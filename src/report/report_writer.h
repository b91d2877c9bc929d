// The report file: the machine-readable station table, written at every output
// step under the name given at start-up.
#pragma once

#include <string>

namespace peld {

struct FileChannels;
struct StationTable;

// Writes the report file on channel 1, replacing an existing file: the
// "START" line, one line per station with its quoted callsign and ten compact
// numbers, the "END" line with the totals; every line ended by CR LF, nothing
// after the last one.
void WriteReportFile(FileChannels& files, const StationTable& stations, const std::string& file_name);

}  // namespace peld
