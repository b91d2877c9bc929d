#include "ingest/period.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

#include "ingest/pass1.h"
#include "ingest/station_table.h"

namespace peld {

namespace {

std::optional<int> Digits(std::string_view text) {
    if (text.empty()) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// "YYYY-MM": the year and month, checked.
std::optional<Date> ParseYearMonth(std::string_view text) {
    if (text.size() != 7 || text[4] != '-') return std::nullopt;
    auto year = Digits(text.substr(0, 4));
    auto month = Digits(text.substr(5, 2));
    if (!year || !month || *month < 1 || *month > 12) return std::nullopt;
    return Date{*year, *month, 1};
}

// A normalised callsign as one number: its bytes and its length.
std::uint64_t PackedCallsign(std::string_view callsign) {
    static_assert(kCallsignWidth < sizeof(std::uint64_t), "a callsign and its length fit in a number");
    std::uint64_t packed = callsign.size();
    std::memcpy(reinterpret_cast<unsigned char*>(&packed) + 1, callsign.data(),
                std::min(callsign.size(), sizeof packed - 1));
    return packed;
}

std::string_view EventWord(std::string_view record) {
    return record.substr(kEventWordField.column - 1, kEventWordField.width);
}

// The event words that change connections, among every record's: compared
// as numbers.
enum class Event { Connect, Disconnect, Other };
constexpr std::uint32_t WordNumber(std::string_view word) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(word[0])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(word[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(word[2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(word[3])) << 24;
}
static_assert(kEventWordField.width == 4 && kConnectEvent.size() == 4 && kDisconnectEvent.size() == 4);
Event EventOf(std::string_view record) {
    if (record.size() < kShortLine) return Event::Other;
    const std::uint32_t word = WordNumber(EventWord(record));
    return word == WordNumber(kConnectEvent)      ? Event::Connect
           : word == WordNumber(kDisconnectEvent) ? Event::Disconnect
                                                  : Event::Other;
}

}  // namespace

std::optional<Period> ParseMonth(std::string_view text) {
    std::optional<Date> first = ParseYearMonth(text);
    if (!first) return std::nullopt;
    Date last = *first;
    last.day = DaysInMonth(last.year, last.month);
    return Period{first, last};
}

std::optional<Date> ParseDay(std::string_view text) {
    if (text.size() != 10 || text[7] != '-') return std::nullopt;
    std::optional<Date> date = ParseYearMonth(text.substr(0, 7));
    auto day = Digits(text.substr(8, 2));
    if (!date || !day || *day < 1 || *day > DaysInMonth(date->year, date->month)) return std::nullopt;
    date->day = *day;
    return date;
}

std::string MonthText(const Date& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d", date.year % 10000, date.month % 100);
    return text;
}

std::string DayText(const Date& date) {
    return MonthText(date) + (date.day < 10 ? "-0" : "-") + std::to_string(date.day);
}

bool Overlap(const Period& a, const Period& b) {
    // Whole days, both ends inclusive: a begins on or before the day b ends,
    // and b on or before the day a ends. An open end reaches every day.
    const bool a_before_b_ends = !a.from || !b.to || *a.from <= *b.to;
    const bool b_before_a_ends = !b.from || !a.to || *b.from <= *a.to;
    return a_before_b_ends && b_before_a_ends;
}

std::int64_t PeriodRule::LatestSeconds() {
    if (!latest_seconds_) {
        const LineTime& t = *latest_;
        if (DateOf(t) != latest_day_) {  // never at first: a stamp's month is 1 to 12
            latest_day_ = DateOf(t);
            latest_day_seconds_ = SecondsOf(LineTime{t.year, t.month, t.day, 0, 0, 0});
        }
        latest_seconds_ = latest_day_seconds_ + t.hour * 3600 + t.minute * 60 + t.second;
    }
    return *latest_seconds_;
}

// Past its 24 hours a connection is over for every record to come (the
// latest stamp only grows): it may go now as well as at its station's next
// record.
void PeriodRule::DropEnded() {
    std::erase_if(open_, [&](const Open& o) { return Ended(o); });
    earliest_start_ = std::numeric_limits<std::int64_t>::max();
    for (const Open& o : open_) earliest_start_ = std::min(earliest_start_, o.start_seconds);
    other_grain_open_ = OtherGrainOpen();
}

std::size_t PeriodRule::OtherGrainOpen() const {
    return static_cast<std::size_t>(
        std::count_if(open_.begin(), open_.end(), [&](const Open& o) { return o.start_grain != last_grain_; }));
}

std::uint64_t PeriodRule::StationOf(std::string_view field) {
    const std::uint64_t raw = PackedCallsign(field);
    // A multiplicative hash of the field: its top bits pick the entry.
    Known& known = known_[static_cast<std::size_t>((raw * 0x9E3779B97F4A7C15ULL) >> 56)];
    if (!known.used || known.field != raw) {
        callsign_.assign(field);
        NormaliseCallsign(callsign_);
        known = Known{raw, PackedCallsign(callsign_), true};
    }
    return known.station;
}

std::optional<LineTime> PeriodRule::TimeOf(std::string_view record, const std::optional<LineTime>& own) {
    if (own) {
        last_ = own;
        if (!first_) first_ = own;
        if (!latest_ || *latest_ < *own) {
            latest_ = own;
            latest_seconds_.reset();
        }
        if (const Date date = DateOf(*own); date != last_date_) {
            // Another day: its grain, and the connections it ends.
            last_date_ = date;
            if (grain_) {
                if (const std::int64_t grain = grain_(*own); grain != last_grain_) {
                    last_grain_ = grain;
                    other_grain_open_ = OtherGrainOpen();
                }
            }
            if (!open_.empty() && LatestSeconds() - earliest_start_ > kLongestConnectionSeconds) DropEnded();
        }
    }
    if (!last_) return std::nullopt;
    const LineTime now = *last_;

    // Only a station's records (those pass 1 puts in a temp log) take part in
    // its connections, and only its BBS and BYE records change them.
    const Event event = EventOf(record);
    // With no connection open, only a BBS record can matter.
    if (open_.empty() && event != Event::Connect) return now;
    // The record's own time, or the start of a connection it is in: either
    // is in the grain of every open connection.
    if (grain_ && event == Event::Other && other_grain_open_ == 0) return now;
    Pass1Record use = ClassifyRecord(record);
    if (use.use != RecordUse::Station) return now;
    const std::uint64_t station = StationOf(use.callsign_field);

    auto open = std::find_if(open_.begin(), open_.end(), [&](const Open& o) { return o.station == station; });
    const auto close = [&](std::vector<Open>::iterator o) {
        if (o->start_grain != last_grain_) --other_grain_open_;
        open_.erase(o);
    };
    if (open != open_.end() && Ended(*open)) {
        close(open);  // its BYE was lost: the connection ends here
        open = open_.end();
    }
    if (open != open_.end()) {
        // Inside the connection, a BBS again included, up to its BYE.
        const LineTime start = open->start;
        if (event == Event::Disconnect) close(open);
        return start;
    }
    if (event == Event::Connect) {
        const std::int64_t seconds = SecondsOf(now);
        earliest_start_ = open_.empty() ? seconds : std::min(earliest_start_, seconds);
        // It begins in the grain of the latest stamp: last_grain_.
        open_.push_back(Open{station, now, seconds, last_grain_});
    }
    return now;
}

}  // namespace peld
