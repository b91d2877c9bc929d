// Folding connect minutes into whole hours.
#pragma once

#include "ingest/station_table.h"

namespace peld {

// Moves the whole hours of `minutes` into `hours`: the quotient by 60 in single
// precision, rounded half to even into a 32-bit integer and corrected down to
// its floor; the minutes keep the rest. Fails with 6 (overflow) when the whole
// hours times 60 do not fit in a 32-bit integer.
void FoldMinutes(float& hours, float& minutes);

// Folds one row when its minutes exceed 60, as the output step folds each row.
void FoldRowMinutes(Counters& row);

// Folds every station whose minutes exceed 60, in table order, then the totals
// row from its own minute total.
void FoldStationMinutes(StationTable& table);

}  // namespace peld
