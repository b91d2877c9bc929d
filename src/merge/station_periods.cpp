#include "merge/station_periods.h"

#include <cmath>
#include <cstring>

#include "errors/failure.h"
#include "merge/held_numbers.h"
#include "report/fold_minutes.h"

namespace peld {

namespace {

// A record is kept in four bytes when its station's number fits in 16 bits
// and its hours and minutes are whole numbers from 0 to 255, as most are:
// the number (low byte first), the hours, the minutes. Anything else begins
// with two zero bytes and a kind (a number 0 is no station's): the next
// file, or a record whose hours and minutes are whole, not below zero and
// below 2^24 (exact in single precision), as two varints, or as the two
// floats' bytes.
enum Kind : std::uint8_t { kNextFile, kWhole, kFloats };

constexpr float kWholeBelow = 16777216.0f;

// `below` at most 2^24: a value in range converts to int exactly, so its
// whole part is that int (and -0 is told by its sign).
bool WholeBelow(float v, float below) {
    return v >= 0 && v < below && static_cast<float>(static_cast<int>(v)) == v && !std::signbit(v);
}

// A varint at `at`, which is moved past it.
void PutVarint(std::uint8_t*& at, std::uint64_t v) {
    while (v >= 0x80) {
        *at++ = static_cast<std::uint8_t>(v | 0x80);
        v >>= 7;
    }
    *at++ = static_cast<std::uint8_t>(v);
}

void PutFloat(std::uint8_t*& at, float v) {
    std::memcpy(at, &v, sizeof v);
    at += sizeof v;
}

std::uint64_t GetVarint(const std::uint8_t*& at) {
    std::uint64_t v = 0;
    for (int shift = 0;; shift += 7) {
        const std::uint8_t byte = *at++;
        v |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
        if (byte < 0x80) return v;
    }
}

// The four bytes of nearly every record (station 0 is left for the escapes).
void PutSmall(std::uint8_t*& at, int station, float hours, float minutes) {
    *at++ = static_cast<std::uint8_t>(station);
    *at++ = static_cast<std::uint8_t>(station >> 8);
    *at++ = static_cast<std::uint8_t>(hours);
    *at++ = static_cast<std::uint8_t>(minutes);
}

float GetFloat(const std::uint8_t*& at) {
    float v = 0;
    std::memcpy(&v, at, sizeof v);
    at += sizeof v;
    return v;
}

}  // namespace

// A record's time goes after the ones read before it, after the next file
// where its file is not theirs: how many files after theirs it is (1 for the
// next; the first file counts from before file 0).
void StationPeriods::Recorded::Add(int station, std::uint32_t file, float hours, float minutes) {
    const bool small = station <= 0xFFFF && WholeBelow(hours, 256) && WholeBelow(minutes, 256);
    // Nearly every record: four bytes more in the block of the records of
    // its file.
    if (small && file + 1 == end && !blocks.empty() && blocks.back().size + 4 <= kBlock) {
        Block& block = blocks.back();
        std::uint8_t* at = block.bytes.get() + block.size;
        PutSmall(at, station, hours, minutes);
        block.size += 4;
        return;
    }
    AddAnew(station, file, hours, minutes, small);
}

void StationPeriods::Recorded::AddAnew(int station, std::uint32_t file, float hours, float minutes, bool small) {
    // Written in place at the last block's end, where a record's most bytes
    // still fit.
    if (blocks.empty() || blocks.back().size + kMostBytes > kBlock)
        blocks.push_back(Block{std::make_unique_for_overwrite<std::uint8_t[]>(kBlock), 0});
    Block& block = blocks.back();
    std::uint8_t* at = block.bytes.get() + block.size;
    const auto escape = [&](Kind kind) {
        *at++ = 0;
        *at++ = 0;
        *at++ = kind;
    };
    if (file + 1 != end) {
        escape(kNextFile);
        PutVarint(at, std::uint64_t{file} + 1 - end);
        end = file + 1;
    }
    if (small) {
        PutSmall(at, station, hours, minutes);
    } else if (WholeBelow(hours, kWholeBelow) && WholeBelow(minutes, kWholeBelow)) {
        escape(kWhole);
        PutVarint(at, static_cast<std::uint64_t>(station));
        PutVarint(at, static_cast<std::uint64_t>(hours));
        PutVarint(at, static_cast<std::uint64_t>(minutes));
    } else {
        escape(kFloats);
        PutVarint(at, static_cast<std::uint64_t>(station));
        PutFloat(at, hours);
        PutFloat(at, minutes);
    }
    block.size = static_cast<std::size_t>(at - block.bytes.get());
}

// visit(station, file, hours, minutes) for each record, in the order read;
// each block goes once read.
template <typename Visit>
void StationPeriods::Recorded::Drain(Visit visit) {
    std::uint64_t next = 0;  // the index after the file of the records that follow
    for (Block& block : blocks) {
        const std::uint8_t* at = block.bytes.get();
        const std::uint8_t* const stop = at + block.size;
        while (at < stop) {
            const int station = at[0] | at[1] << 8;
            if (station != 0) {
                visit(station, static_cast<std::uint32_t>(next - 1), static_cast<float>(at[2]),
                      static_cast<float>(at[3]));
                at += 4;
                continue;
            }
            const std::uint8_t kind = at[2];
            at += 3;
            if (kind == kNextFile) {
                next += GetVarint(at);
                continue;
            }
            const auto number = static_cast<int>(GetVarint(at));
            float hours = 0, minutes = 0;
            if (kind == kWhole) {
                hours = static_cast<float>(GetVarint(at));
                minutes = static_cast<float>(GetVarint(at));
            } else {
                hours = GetFloat(at);
                minutes = GetFloat(at);
            }
            visit(number, static_cast<std::uint32_t>(next - 1), hours, minutes);
        }
        block.bytes.reset();  // its room goes to the sums made of it
    }
    blocks.clear();
    end = 0;
}

void StationPeriods::StartFile(std::size_t index) {
    if (files_.size() < index + 1) files_.resize(index + 1);
}

void StationPeriods::KeepTimesOf(const std::vector<int>& numbers) {
    kept_.emplace(seen_.size());
    for (int number : numbers) {
        const auto n = static_cast<std::size_t>(number);
        if (number < 1) continue;
        if (kept_->size() < n) kept_->resize(n);
        (*kept_)[n - 1] = true;
    }
    // The records read so far of the stations kept are summed now, the
    // others' dropped with them.
    SumRecorded();
}

void StationPeriods::SumRecorded() {
    if (times_.size() < seen_.size()) times_.resize(seen_.size());
    recorded_.Drain([&](int station, std::uint32_t file, float hours, float minutes) {
        const auto n = static_cast<std::size_t>(station);
        if (kept_ && (n > kept_->size() || !(*kept_)[n - 1])) return;
        std::vector<PeriodTime>& times = times_[n - 1];
        if (times.empty() || times.back().file != file) times.push_back(PeriodTime{file, 0, 0});
        times.back().hours += hours;
        times.back().minutes += minutes;
    });
    for (std::vector<PeriodTime>& times : times_) times.shrink_to_fit();  // held to the end: no room to spare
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
    recorded_.Add(station, file, numbers[kHrs], numbers[kMns]);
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
    // Each station's records summed file by file, in the order read, then
    // folded and held as that file's report holds them.
    SumRecorded();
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
