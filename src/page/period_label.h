// The label of one period on the page: the dates its history's logs cover.
#pragma once

#include <string>

#include "history/history.h"

namespace peld {

// "Dec 01 2026 – Dec 31 2026" from the earliest first and the latest last
// stamp of the history's logs ("Dec 20 2026" when they fall on one day);
// empty when no stamp of a log can be read. A history's stamp is the stamp's
// columns alone, as StampOf reads them: anything more is no stamp. A period
// counted partially says so: "Dec 05 2026 – Dec 31 2026 (partial, from
// Sat Dec 05 10:00:00 2026)".
std::string PeriodLabel(const History& history);

}  // namespace peld
