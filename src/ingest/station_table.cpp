#include "ingest/station_table.h"

#include "errors/failure.h"
#include "errors/failure_numbers.h"
#include "ingest/progress.h"
#include "text/upper_case.h"

namespace peld {

void NormaliseCallsign(std::string& callsign) {
    UpperCaseInPlace(callsign);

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

namespace {

// Takes the stations not yet numbered into the index; starts it again when the
// table was emptied or changed under it (a number that names another callsign).
void NumberStations(StationTable& table) {
    if (table.numbered > table.stations.size()) {
        table.numbers.clear();
        table.numbered = 0;
    }
    for (; table.numbered < table.stations.size(); ++table.numbered)
        table.numbers.emplace(table.stations[table.numbered].callsign, static_cast<int>(table.numbered + 1));
}

int NumberOf(StationTable& table, const std::string& callsign) {
    NumberStations(table);
    auto it = table.numbers.find(callsign);
    if (it == table.numbers.end()) return 0;
    const auto n = static_cast<std::size_t>(it->second);
    if (n <= table.stations.size() && table.stations[n - 1].callsign == callsign) return it->second;
    // Changed under the index: number the table again and look once more.
    table.numbers.clear();
    table.numbered = 0;
    NumberStations(table);
    it = table.numbers.find(callsign);
    return it == table.numbers.end() ? 0 : it->second;
}

}  // namespace

int FindOrAddStation(StationTable& table, ProgressReporter& progress, std::string& callsign) {
    NormaliseCallsign(callsign);
    if (int n = NumberOf(table, callsign); n != 0) return n;

    const int count = StationCount(table);
    if (StationTableFull(table.stations.size(), table.limits.stations)) throw Failure{kTooManyStations};
    if (table.stations.capacity() < static_cast<std::size_t>(kMaxStations)) table.stations.reserve(kMaxStations);
    table.stations.push_back(Station{callsign, Counters{}});
    const int number = count + 1;
    table.numbers.emplace(callsign, number);
    table.numbered = table.stations.size();

    progress.NewStation(number, callsign);
    return number;
}

}  // namespace peld
