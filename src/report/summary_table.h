// The summary table: header, one row per station and the totals row, in the
// fixed columns 7k+3, for the printer or the text report.
#pragma once

#include "console/output_sink.h"

namespace peld {

inline constexpr const char* kSummaryHeader =
    " CALL   CONN   REJ'S   HRS    MNS    ST     SP     SB     FWD   KILLED    KT  ";

// Writes the whole table of the sink's run state to the sink.
void WriteSummaryTable(OutputSink& sink);

}  // namespace peld
