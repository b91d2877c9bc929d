#include "merge/station_periods.h"

#include "merge/held_numbers.h"
#include "report/fold_minutes.h"

namespace peld {

void StationPeriods::StartFile(std::size_t index) {
    if (files_.size() < index + 1) files_.resize(index + 1);
}

void StationPeriods::KeepTimesOf(const std::vector<int>& numbers) {
    kept_.emplace();
    for (int number : numbers) {
        const auto n = static_cast<std::size_t>(number);
        if (number < 1) continue;
        if (kept_->size() < n) kept_->resize(n);
        (*kept_)[n - 1] = true;
    }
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
    if (seen_.size() < n) seen_.resize(n);
    std::optional<Span>& seen = seen_[n - 1];
    const bool first_here = !seen || seen->last != file;
    if (first_here) {
        f.stations += 1;
        seen = Span{seen ? seen->first : file, file};
    }
    if (keep_rows_) {
        if (rows_.size() < n) rows_.resize(n);
        std::vector<PeriodRow>& rows = rows_[n - 1];
        if (first_here) rows.push_back(PeriodRow{file, {}});
        for (std::size_t k = 0; k < numbers.size(); ++k) rows.back().numbers[k] += numbers[k];
    }
    if (kept_ && (kept_->size() < n || !(*kept_)[n - 1])) return;
    if (times_.size() < n) times_.resize(n);
    std::vector<PeriodTime>& times = times_[n - 1];
    if (first_here) times.push_back(PeriodTime{file, 0, 0});
    times.back().hours += numbers[kHrs];
    times.back().minutes += numbers[kMns];
}

void StationPeriods::Finish() {
    for (File& f : files_) {
        FoldRowMinutes(f.totals);
        for (float& v : f.totals) v = HeldInReportFile(v);
    }
    for (std::vector<PeriodRow>& rows : rows_)
        for (PeriodRow& row : rows) {
            FoldRowMinutes(row.numbers);
            for (float& v : row.numbers) v = HeldInReportFile(v);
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

const std::vector<PeriodRow>& StationPeriods::Rows(int number) const {
    static const std::vector<PeriodRow> kNone;
    const auto n = static_cast<std::size_t>(number);
    return number >= 1 && n <= rows_.size() ? rows_[n - 1] : kNone;
}

std::optional<StationPeriods::Span> StationPeriods::Seen(int number) const {
    const auto n = static_cast<std::size_t>(number);
    return number >= 1 && n <= seen_.size() ? seen_[n - 1] : std::nullopt;
}

const std::vector<PeriodTime>& StationPeriods::Times(int number) const {
    static const std::vector<PeriodTime> kNone;
    const auto n = static_cast<std::size_t>(number);
    return number >= 1 && n <= times_.size() ? times_[n - 1] : kNone;
}

}  // namespace peld
