#include "ingest/station_table.h"

#include <algorithm>
#include <cstring>

#include "errors/failure.h"
#include "errors/failure_numbers.h"
#include "ingest/progress.h"
#include "text/upper_case.h"

namespace peld {

namespace {

// The body of NormaliseCallsign, in line where each record of a report
// file is looked up.
inline void Normalise(std::string& callsign) {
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

}  // namespace

void NormaliseCallsign(std::string& callsign) { Normalise(callsign); }

std::string CounterKey(Counter counter) {
    std::string key;
    for (char c : kCounterNames[static_cast<std::size_t>(counter)])
        if (c >= 'A' && c <= 'Z') key += static_cast<char>(c - 'A' + 'a');
    return key;
}

namespace {

using IndexSlot = StationTable::IndexSlot;

// Four bytes of a callsign as one number, read at once.
std::uint32_t FourBytes(const char* p) {
    std::uint32_t v = 0;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// A callsign is a few characters, looked up at every record. Of four to
// eight characters its first four and its last four (overlapping when it
// is shorter than eight) hold every byte of it: two reads make its hash and
// two compare it, where a loop over its bytes mispredicts its end as often
// as not. The index keeps each station's hash, so that a probe compares
// callsigns only where the hashes agree.
std::uint32_t CallsignHash(std::string_view callsign) {
    const std::size_t n = callsign.size();
    const char* const p = callsign.data();
    std::uint64_t key = n;
    if (n >= 4 && n <= 8) {
        key ^= (std::uint64_t{FourBytes(p)} << 32 | FourBytes(p + n - 4)) * 0x9E3779B97F4A7C15u;
    } else {
        for (char c : callsign) key = (key ^ static_cast<unsigned char>(c)) * 0x100000001B3u;
    }
    return static_cast<std::uint32_t>((key * 0x9E3779B97F4A7C15u) >> 32);
}

bool SameCallsign(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    if (b.size() != n) return false;
    if (n >= 4 && n <= 8)
        return FourBytes(a.data()) == FourBytes(b.data()) && FourBytes(a.data() + n - 4) == FourBytes(b.data() + n - 4);
    return a == b;
}

// Keeps the index at least twice the size of the stations it will hold (a
// power of two), so that a probe meets an empty slot soon.
void MakeRoom(StationTable& table, std::size_t stations) {
    std::size_t size = table.index.empty() ? 256 : table.index.size();
    while (size < 2 * stations) size *= 2;
    if (size == table.index.size()) return;
    std::vector<IndexSlot> slots(size);
    const std::size_t mask = size - 1;
    for (const IndexSlot& s : table.index) {
        if (s.number == 0) continue;
        std::size_t at = s.hash & mask;
        while (slots[at].number != 0) at = (at + 1) & mask;
        slots[at] = s;
    }
    table.index.swap(slots);
}

// Puts a station that is not in the index yet into it.
void Insert(StationTable& table, std::uint32_t hash, int number) {
    MakeRoom(table, table.stations.size());
    const std::size_t mask = table.index.size() - 1;
    std::size_t at = hash & mask;
    while (table.index[at].number != 0) at = (at + 1) & mask;
    table.index[at] = IndexSlot{hash, number};
}

// The callsign's station number; 0 when the index has none for it; -1 when a
// station the index points to no longer has the callsign it was numbered by
// (changed under the index), so that the index must be made again.
int Lookup(const StationTable& table, std::string_view callsign, std::uint32_t hash) {
    if (table.index.empty()) return 0;
    const std::size_t mask = table.index.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const IndexSlot& s = table.index[at];
        if (s.number == 0) return 0;
        if (s.hash != hash) continue;
        const auto n = static_cast<std::size_t>(s.number);
        if (n > table.stations.size()) return -1;
        const std::string& held = table.stations[n - 1].callsign;
        if (SameCallsign(held, callsign)) return s.number;
        // Two callsigns of one hash, or a station changed in place.
        if (CallsignHash(held) != hash) return -1;
    }
}

// Takes the stations not yet numbered into the index; starts it again when the
// table was emptied or changed under it. The first of two stations of one
// callsign keeps it.
void NumberStations(StationTable& table, bool afresh = false) {
    if (afresh || table.numbered > table.stations.size()) {
        table.index.clear();
        table.numbered = 0;
    }
    for (; table.numbered < table.stations.size(); ++table.numbered) {
        const std::string& callsign = table.stations[table.numbered].callsign;
        const std::uint32_t hash = CallsignHash(callsign);
        const int found = Lookup(table, callsign, hash);
        if (found < 0) {
            NumberStations(table, true);
            return;
        }
        if (found == 0) Insert(table, hash, static_cast<int>(table.numbered + 1));
    }
}

int NumberOf(StationTable& table, const std::string& callsign, std::uint32_t hash) {
    if (table.numbered != table.stations.size()) NumberStations(table);
    if (const int n = Lookup(table, callsign, hash); n >= 0) return n;
    // Changed under the index: number the table again and look once more.
    NumberStations(table, true);
    return std::max(Lookup(table, callsign, hash), 0);
}

}  // namespace

int FindOrAddStation(StationTable& table, ProgressReporter& progress, std::string& callsign) {
    Normalise(callsign);
    const std::uint32_t hash = CallsignHash(callsign);
    if (int n = NumberOf(table, callsign, hash); n != 0) return n;

    const int count = StationCount(table);
    if (StationTableFull(table.stations.size(), table.limits.stations)) throw Failure{kTooManyStations};
    if (table.stations.capacity() < static_cast<std::size_t>(kMaxStations)) table.stations.reserve(kMaxStations);
    table.stations.push_back(Station{callsign, Counters{}});
    const int number = count + 1;
    Insert(table, hash, number);
    table.numbered = table.stations.size();

    progress.NewStation(number, callsign);
    return number;
}

}  // namespace peld
