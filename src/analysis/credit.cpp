#include "analysis/credit.h"

namespace peld {

void CreditStation(StationTable& stations, int station, Counter c, float amount) {
    StationAt(stations, station).counters[c] += amount;
    stations.totals[c] += amount;
}

}  // namespace peld
