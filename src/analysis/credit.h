// Adding to a counter of the station being analysed and of the totals row.
#pragma once

#include "ingest/station_table.h"

namespace peld {

struct RunState;

// Adds `amount` to counter `c` of the current pass-2 station and of the totals.
void CreditStation(RunState& state, Counter c, float amount);

}  // namespace peld
