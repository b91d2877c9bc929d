// The station table: every callsign met, its ten counters, and the totals row.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "ingest/limits.h"

namespace peld {

class ProgressReporter;

// Tested before a new station is added: with 100 stations the 101st fails (a
// table's own limit, StationLimits, stands for the 100 where it has one).
constexpr bool StationTableFull(std::size_t stations, int limit = kMaxStations) {
    return stations >= static_cast<std::size_t>(limit);
}
inline constexpr int kCounterCount = 10;

// The ten counters, in the order of the summary table and the report file.
enum Counter : int { kConn, kRejs, kHrs, kMns, kSt, kSp, kSb, kFwd, kKilled, kKt };

using Counters = std::array<float, kCounterCount>;

// The counters' names, in the same order: the summary table's headings, the
// CSV header and the page's columns show them, the JSON keys are made from
// them (CounterKey).
inline constexpr std::array<std::string_view, kCounterCount> kCounterNames = {"CONN", "REJ'S", "HRS", "MNS",    "ST",
                                                                              "SP",   "SB",    "FWD", "KILLED", "KT"};
// The heading of the callsign column beside them.
inline constexpr std::string_view kCallsignName = "CALL";

// A counter's name as a key: its letters in lower case ("REJ'S" is "rejs").
std::string CounterKey(Counter counter);

struct Station {
    std::string callsign;
    Counters counters{};
};

// What one table may hold. A run's table holds the limits of a report cycle,
// the defaults; the exports, the page and `peld table` merge a year of report
// files into a table without limits.
struct StationLimits {
    int stations = kMaxStations;  // a further station fails with 9
    // Report records that may be read into the table before the cycle stops
    // (see PastReportRecordLimit).
    float report_records = kMaxReportRecords;
};
inline constexpr StationLimits kNoStationLimits{std::numeric_limits<int>::max(),
                                                std::numeric_limits<float>::infinity()};

struct StationTable {
    std::vector<Station> stations;  // station n is stations[n - 1]
    Counters totals{};
    StationLimits limits{};
    // Callsign to station number, kept by FindOrAddStation so that a table of
    // thousands of stations is searched in constant time: an open-addressing
    // table of station numbers by a hash of their callsigns (see
    // station_table.cpp), no string held twice. Stations added to `stations`
    // directly are taken in at the next search, and a table emptied is
    // numbered again; a callsign is never changed in place.
    struct IndexSlot {
        std::uint32_t hash = 0;
        int number = 0;  // 0: an empty slot
    };
    std::vector<IndexSlot> index{};
    std::size_t numbered = 0;  // stations[0 .. numbered) are in `index`
};

inline int StationCount(const StationTable& t) { return static_cast<int>(t.stations.size()); }
inline Station& StationAt(StationTable& t, int number) { return t.stations[static_cast<std::size_t>(number - 1)]; }
inline const Station& StationAt(const StationTable& t, int number) {
    return t.stations[static_cast<std::size_t>(number - 1)];
}

// Adds `amount` to counter `c` of station `station` and of the totals row.
inline void CreditStation(StationTable& stations, int station, Counter c, float amount) {
    const auto k = static_cast<std::size_t>(c);
    StationAt(stations, station).counters[k] += amount;
    stations.totals[k] += amount;
}

// Upper-case a to z, the " P" rule, the scan of positions 4 to 6, the strip of
// trailing blanks.
void NormaliseCallsign(std::string& callsign);

// Normalises the callsign in place and returns its station number, adding the
// station (and reporting it as a new station) when it is new. A station
// beyond the table's limit (the 101st of a run) fails with 9.
int FindOrAddStation(StationTable& table, ProgressReporter& progress, std::string& callsign);

}  // namespace peld
