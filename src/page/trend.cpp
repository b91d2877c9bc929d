/*
 * Words the change between two values as a rounded percentage, and splits each period's stations
 * into new and returning by the first file each was seen in.
 */
#include "page/trend.h"

#include <cmath>

#include "merge/station_periods.h"

namespace peld {

std::string ChangeText(double now, double before) {
    if (!(before > 0)) return now > 0 ? "new" : "";
    // Halves round away from zero: 200 to 199 is -0.5, shown as 1% down.
    const long long percent = std::llround(100.0 * (now - before) / before);
    if (percent == 0) return "\u00B10%";
    return (percent > 0 ? "+" : "\u2212") + std::to_string(std::llabs(percent)) + "%";
}

std::vector<PeriodStations> NewAndReturning(const StationPeriods& periods, std::size_t stations) {
    std::vector<PeriodStations> out(periods.FileCount());
    for (std::size_t f = 0; f < out.size(); ++f) out[f].seen = periods.FileStations(f);
    // Station numbers start at 1, so `stations` itself is included.
    for (std::size_t n = 1; n <= stations; ++n)
        if (const auto seen = periods.Seen(static_cast<int>(n)); seen && seen->first < out.size())
            ++out[seen->first].fresh;
    for (PeriodStations& p : out) p.returning = p.seen - p.fresh;
    return out;
}

}  // namespace peld
