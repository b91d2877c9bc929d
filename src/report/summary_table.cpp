#include "report/summary_table.h"

namespace peld {

namespace {

// The ten values of a row, each with its sign position at column 7k+3. A value
// or callsign that runs past the next column pushes the rest of the row onto a
// continuation line (the tab never moves left).
void WriteCounters(OutputSink& sink, const Counters& counters) {
    for (int k = 1; k <= kCounterCount; ++k) {
        TabTo(sink, 7 * k + 3);
        WriteNumber(sink, counters[static_cast<std::size_t>(k - 1)]);
    }
    EndLine(sink);
}

}  // namespace

void WriteSummaryTable(const StationTable& table, OutputSink& sink) {
    WriteText(sink, kSummaryHeader);
    EndLine(sink);
    for (const Station& s : table.stations) {
        WriteText(sink, s.callsign);
        WriteText(sink, " ");
        WriteCounters(sink, s.counters);
    }
    WriteText(sink, "TOTALS ");
    WriteCounters(sink, table.totals);
}

}  // namespace peld
