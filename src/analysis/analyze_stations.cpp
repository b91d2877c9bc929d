#include "analysis/analyze_stations.h"

#include "analysis/temp_log_reader.h"
#include "app/run_state.h"

namespace peld {

void AnalyzeStations(RunState& state) {
    for (int station = 1; station <= StationCount(state.stations); ++station) {
        state.progress.StationStarted(station, StationAt(state.stations, station).callsign);
        AnalyzeTempLog(state, station);
    }
}

}  // namespace peld
