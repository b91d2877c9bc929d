#include "ingest/station_table.h"

#include "app/run_state.h"
#include "console/output_sink.h"
#include "errors/failure.h"

namespace peld {

void NormaliseCallsign(std::string& callsign) {
    for (char& c : callsign)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');

    // A trailing " P" (a portable mark) keeps only the first four characters.
    std::size_t n = callsign.size();
    if (n > 4 && callsign[n - 2] == ' ' && callsign[n - 1] == 'P') callsign.resize(4);

    // Positions 4 to 6: the first colon, hyphen or blank there ends the scan.
    bool strip = false;
    for (std::size_t i = 3; i < 6 && i < callsign.size(); ++i) {
        char& c = callsign[i];
        if (c == ':' || c == '-') {
            c = ' ';
            strip = true;
            break;
        }
        if (c == ' ') {
            strip = true;
            break;
        }
    }
    if (strip)
        while (!callsign.empty() && callsign.back() == ' ') callsign.pop_back();
}

int FindOrAddStation(RunState& state, std::string& callsign) {
    NormaliseCallsign(callsign);
    StationTable& table = state.stations;
    for (int n = 1; n <= StationCount(table); ++n)
        if (StationAt(table, n).callsign == callsign) return n;
    if (StationCount(table) >= kMaxStations) throw Failure{9};
    table.stations.push_back(Station{callsign, {}});
    int number = StationCount(table);

    OutputSink screen = ScreenSink(state);
    MoveCursor(state.screen, 16, 1);
    WriteNumber(screen, static_cast<float>(number));
    WriteText(screen, "users, last user so far is ");
    WriteText(screen, callsign);
    WriteText(screen, "      ");
    EndLine(screen);
    return number;
}

}  // namespace peld
