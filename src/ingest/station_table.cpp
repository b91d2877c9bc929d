#include "ingest/station_table.h"

#include "ingest/progress.h"
#include "text/upper_case.h"
#include "errors/failure.h"
#include "errors/failure_numbers.h"

namespace peld {

void NormaliseCallsign(std::string& callsign) {
    callsign = UpperCase(callsign);

    // A callsign ending in " P" keeps its first four characters.
    std::size_t n = callsign.size();
    if (n > 4 && callsign[n - 2] == ' ' && callsign[n - 1] == 'P') callsign.resize(4);

    // Positions 4 to 6: the first colon, hyphen or blank there ends the scan
    // (a colon or hyphen becoming a blank) and lets trailing blanks go.
    bool strip = false;
    for (std::size_t pos = 4; pos <= 6 && pos <= callsign.size(); ++pos) {
        char& c = callsign[pos - 1];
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

std::string CounterKey(Counter counter) {
    std::string key;
    for (char c : kCounterNames[static_cast<std::size_t>(counter)])
        if (c >= 'A' && c <= 'Z') key += static_cast<char>(c - 'A' + 'a');
    return key;
}

int FindOrAddStation(StationTable& table, ProgressReporter& progress, std::string& callsign) {
    NormaliseCallsign(callsign);
    const int count = StationCount(table);
    for (int n = 1; n <= count; ++n)
        if (table.stations[static_cast<std::size_t>(n - 1)].callsign == callsign) return n;

    if (StationTableFull(table.stations.size())) throw Failure{kTooManyStations};
    if (table.stations.capacity() < static_cast<std::size_t>(kMaxStations)) table.stations.reserve(kMaxStations);
    table.stations.push_back(Station{callsign, Counters{}});
    const int number = count + 1;

    progress.NewStation(number, callsign);
    return number;
}

}  // namespace peld
