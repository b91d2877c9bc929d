// The trend of the periods: each period against the one before, and the
// stations new in it or seen before.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace peld {

class StationPeriods;

// The change from `before` to `now` in whole percent: "+12%", "\u22123%"
// (a minus sign), "\u00B10%"; "new" from nothing to something, and empty from
// nothing to nothing.
std::string ChangeText(double now, double before);

struct PeriodStations {
    int seen = 0;       // the stations of the period
    int fresh = 0;      // seen in no period before it among the files merged
    int returning = 0;  // seen in an earlier one too
    friend bool operator==(const PeriodStations&, const PeriodStations&) = default;
};

// Of each file, in order: a station is new in the first file it is in.
// `stations` is the number of stations merged.
std::vector<PeriodStations> NewAndReturning(const StationPeriods& periods, std::size_t stations);

}  // namespace peld
