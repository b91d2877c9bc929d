// Adding to a counter of the station being analysed and of the totals row.
#pragma once

#include "ingest/station_table.h"

namespace peld {

// Adds `amount` to counter `c` of station `station` and of the totals.
void CreditStation(StationTable& stations, int station, Counter c, float amount);

}  // namespace peld
