#include "analysis/credit.h"

#include "app/run_state.h"

namespace peld {

void CreditStation(RunState& state, Counter c, float amount) {
    StationAt(state.stations, state.pass2.station).counters[c] += amount;
    state.stations.totals[c] += amount;
}

}  // namespace peld
