// The report file: the machine-readable station table, written at every output
// step under the name given at start-up.
#pragma once

#include <string>

namespace peld {

struct FileChannels;
struct StationTable;

// Writes the report file on channel 1, replacing an existing file, in the
// layout of report/report_format.h.
void WriteReportFile(FileChannels& files, const StationTable& stations, const std::string& file_name);

}  // namespace peld
