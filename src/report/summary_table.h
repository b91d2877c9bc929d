// The summary table: header, one row per station and the totals row, in the
// fixed columns 7k+3, for the printer or the text report.
#pragma once

#include "ingest/station_table.h"
#include "text/output_sink.h"

namespace peld {

inline constexpr const char* kSummaryHeader =
    " CALL   CONN   REJ'S   HRS    MNS    ST     SP     SB     FWD   KILLED    KT  ";

// Writes the whole table of the stations and their totals to the sink.
void WriteSummaryTable(const StationTable& table, OutputSink& sink);

}  // namespace peld
