/*
 * Keeps a station's counter and the totals row in step by adding the same amount.
 */
#include "analysis/credit.h"

namespace peld {

void CreditStation(StationTable& stations, int station, Counter c, float amount) {
    const auto k = static_cast<std::size_t>(c);
    StationAt(stations, station).counters[k] += amount;
    stations.totals[k] += amount;
}

}  // namespace peld
