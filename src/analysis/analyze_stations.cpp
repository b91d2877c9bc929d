/*
 * Walks the station numbers from 1 up, announcing each callsign before its temp log is analysed;
 * an empty table does nothing.
 */
#include "analysis/analyze_stations.h"

#include "analysis/temp_log_reader.h"
#include "ingest/progress.h"
#include "ingest/station_table.h"

namespace peld {

void AnalyzeStations(const Pass2& pass) {
    for (int station = 1; station <= StationCount(pass.stations); ++station) {
        pass.progress.StationStarted(station, StationAt(pass.stations, station).callsign);
        AnalyzeTempLog(pass, station);
    }
}

}  // namespace peld
