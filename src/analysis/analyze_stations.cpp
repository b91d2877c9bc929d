#include "analysis/analyze_stations.h"

#include "app/run_state.h"

namespace peld {

void AnalyzeStations(RunState&) {}

}  // namespace peld
