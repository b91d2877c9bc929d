#include "merge/station_periods.h"

#include "merge/held_numbers.h"
#include "report/fold_minutes.h"

namespace peld {

void StationPeriods::StartFile(std::size_t index) {
    if (files_.size() < index + 1) files_.resize(index + 1);
}

void StationPeriods::RecordTaken(int station, const Counters& numbers) {
    if (files_.empty()) files_.resize(1);
    const auto file = static_cast<std::uint32_t>(files_.size() - 1);
    File& f = files_.back();
    if (station == 0) {
        for (std::size_t k = 0; k < f.totals.size(); ++k) f.totals[k] += numbers[k];
        return;
    }
    const auto n = static_cast<std::size_t>(station);
    if (times_.size() < n) times_.resize(n);
    std::vector<PeriodTime>& times = times_[n - 1];
    if (times.empty() || times.back().file != file) {
        times.push_back(PeriodTime{file, 0, 0});
        f.stations += 1;
    }
    times.back().hours += numbers[kHrs];
    times.back().minutes += numbers[kMns];
}

void StationPeriods::Finish() {
    for (File& f : files_) {
        FoldRowMinutes(f.totals);
        for (float& v : f.totals) v = HeldInReportFile(v);
    }
    for (std::vector<PeriodTime>& times : times_)
        for (PeriodTime& t : times) {
            Counters row{};
            row[kHrs] = t.hours;
            row[kMns] = t.minutes;
            FoldRowMinutes(row);
            t.hours = HeldInReportFile(row[kHrs]);
            t.minutes = HeldInReportFile(row[kMns]);
        }
}

const std::vector<PeriodTime>& StationPeriods::Times(int number) const {
    static const std::vector<PeriodTime> kNone;
    const auto n = static_cast<std::size_t>(number);
    return number >= 1 && n <= times_.size() ? times_[n - 1] : kNone;
}

}  // namespace peld
