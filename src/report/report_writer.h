// The report file: the machine-readable station table, written at every output
// step under the name given at start-up.
#pragma once

namespace peld {

struct RunState;

// Writes the report file on channel 1, replacing an existing file: the
// "START" line, one line per station with its quoted callsign and ten compact
// numbers, the "END" line with the totals; every line ended by CR LF, nothing
// after the last one.
void WriteReportFile(RunState& state);

}  // namespace peld
