#include "merge/station_periods.h"

#include <cmath>
#include <cstring>

#include "errors/failure.h"
#include "merge/held_numbers.h"
#include "report/fold_minutes.h"

namespace peld {

namespace {

// A time packs as its whole hours and minutes, hours x 61 + minutes (the
// minutes 0 to 60: exactly 60 is not folded), when both are whole and the
// hours are below 2^24, each exact in single precision; else as the two
// floats' bytes.
constexpr float kPackedHours = 16777216.0f;
constexpr std::uint64_t kMinuteSteps = 61;

bool PacksWhole(float hours, float minutes) {
    return hours >= 0 && hours < kPackedHours && std::trunc(hours) == hours && !std::signbit(hours) && minutes >= 0 &&
           minutes <= 60 && std::trunc(minutes) == minutes && !std::signbit(minutes);
}

void PutVarint(std::vector<std::uint8_t>& out, std::uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(v));
}

std::uint64_t GetVarint(const std::uint8_t*& at) {
    std::uint64_t v = 0;
    for (int shift = 0;; shift += 7) {
        const std::uint8_t byte = *at++;
        v |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
        if (byte < 0x80) return v;
    }
}

void PutFloat(std::vector<std::uint8_t>& out, float v) {
    std::uint8_t bytes[sizeof v];
    std::memcpy(bytes, &v, sizeof v);
    out.insert(out.end(), bytes, bytes + sizeof v);
}

float GetFloat(const std::uint8_t*& at) {
    float v = 0;
    std::memcpy(&v, at, sizeof v);
    at += sizeof v;
    return v;
}

}  // namespace

void StationPeriods::StartFile(std::size_t index) {
    if (files_.size() < index + 1) files_.resize(index + 1);
}

// Each file's time of a station is folded and held as that file's report
// would hold it, as soon as the station is seen in a later file (or at
// Finish), then packed with its distance from the file packed before it. A
// fold that fails is kept for Finish, which fails as a fold of all of them at
// its end would, unless the station's times are dropped.
void StationPeriods::Pack(StationTimes& t) {
    t.open = false;
    Counters row{};
    row[kHrs] = t.hours;
    row[kMns] = t.minutes;
    try {
        FoldRowMinutes(row);
    } catch (const Failure& f) {
        t.fold_failure = f.number;
        return;
    }
    const float hours = HeldInReportFile(row[kHrs]), minutes = HeldInReportFile(row[kMns]);
    const std::uint64_t gap = std::uint64_t{t.file} + 1 - t.packed_end;
    t.packed_end = t.file + 1;
    const bool whole = PacksWhole(hours, minutes);
    PutVarint(t.packed, gap << 1 | (whole ? 0 : 1));
    if (whole) {
        PutVarint(t.packed, static_cast<std::uint64_t>(hours) * kMinuteSteps + static_cast<std::uint64_t>(minutes));
        return;
    }
    PutFloat(t.packed, hours);
    PutFloat(t.packed, minutes);
}

void StationPeriods::KeepTimesOf(const std::vector<int>& numbers) {
    kept_.emplace(times_.size());
    for (int number : numbers) {
        const auto n = static_cast<std::size_t>(number);
        if (number < 1) continue;
        if (kept_->size() < n) kept_->resize(n);
        (*kept_)[n - 1] = true;
    }
    for (std::size_t i = 0; i < times_.size(); ++i)
        if (!(*kept_)[i]) times_[i] = StationTimes{};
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
    StationTimes& t = times_[n - 1];
    if (first_here) {
        if (t.open) Pack(t);
        t.file = file;
        t.open = true;
        t.hours = 0;
        t.minutes = 0;
    }
    t.hours += numbers[kHrs];
    t.minutes += numbers[kMns];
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
    for (StationTimes& t : times_) {
        if (t.open) Pack(t);
        if (t.fold_failure != 0) throw Failure{t.fold_failure};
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

std::vector<PeriodTime> StationPeriods::Times(int number) const {
    std::vector<PeriodTime> out;
    const auto n = static_cast<std::size_t>(number);
    if (number < 1 || n > times_.size()) return out;
    const std::vector<std::uint8_t>& packed = times_[n - 1].packed;
    const std::uint8_t* at = packed.data();
    const std::uint8_t* const end = at + packed.size();
    std::uint64_t next = 0;  // the index after the file unpacked last
    while (at < end) {
        const std::uint64_t head = GetVarint(at);
        PeriodTime p;
        p.file = static_cast<std::uint32_t>(next + (head >> 1) - 1);
        next = std::uint64_t{p.file} + 1;
        if ((head & 1) == 0) {
            const std::uint64_t whole = GetVarint(at);
            p.hours = static_cast<float>(whole / kMinuteSteps);
            p.minutes = static_cast<float>(whole % kMinuteSteps);
        } else {
            p.hours = GetFloat(at);
            p.minutes = GetFloat(at);
        }
        out.push_back(p);
    }
    return out;
}

}  // namespace peld
