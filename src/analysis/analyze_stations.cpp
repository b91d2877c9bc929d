#include "analysis/analyze_stations.h"

#include "analysis/temp_log_reader.h"
#include "app/run_state.h"
#include "console/output_sink.h"

namespace peld {

void AnalyzeStations(RunState& state) {
    for (int station = 1; station <= StationCount(state.stations); ++station) {
        MoveCursor(state.console.screen, 17, 1);
        OutputSink screen = ScreenSink(state.console.screen);
        WriteText(screen, "NOW WORKING ON LOG ");
        WriteNumber(screen, static_cast<float>(station));
        NextZone(screen);
        WriteText(screen, StationAt(state.stations, station).callsign);
        EndLine(screen);
        AnalyzeTempLog(state, station);
    }
}

}  // namespace peld
