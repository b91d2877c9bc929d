#include "report/fold_minutes.h"

#include <cmath>
#include <cstdint>

#include "errors/failure.h"
#include "errors/failure_numbers.h"

namespace peld {

namespace {

// The largest number of whole hours whose minutes still fit in 32 bits.
constexpr double kMaxWholeHours = 2147483647.0 / 60.0;

}  // namespace

void FoldMinutes(float& hours, float& minutes) {
    const float m = minutes;
    const float q = m / 60.0f;
    // Rounded half to even (the default rounding mode): 1.5 gives 2, 2.5 gives 2.
    const float nearest = std::nearbyint(q);
    if (!std::isfinite(q) || std::fabs(static_cast<double>(nearest)) > kMaxWholeHours) throw Failure{kOverflow};
    std::int32_t w = static_cast<std::int32_t>(nearest);
    if (static_cast<double>(w) > static_cast<double>(q)) w -= 1;
    const float product = static_cast<float>(w * 60);
    minutes = m - product;
    hours = hours + static_cast<float>(w);
}

void FoldRowMinutes(Counters& row) {
    if (row[kMns] > 60.0f) FoldMinutes(row[kHrs], row[kMns]);
}

void FoldStationMinutes(StationTable& table) {
    for (Station& s : table.stations) FoldRowMinutes(s.counters);
    FoldRowMinutes(table.totals);
}

}  // namespace peld
