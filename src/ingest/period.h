// Periods of time over logs: which lines of one or more logs belong to a
// month or a span of days. One rule for every command that takes a period
// (batch and check with --month, --from and --to, split), so that the months
// of a log add up to the whole log, station by station and counter by counter.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ingest/log_format.h"

namespace peld {

// A calendar date.
struct Date {
    int year = 0;
    int month = 0;
    int day = 0;
    friend auto operator<=>(const Date&, const Date&) = default;
};

// Whole days, both inclusive; either end may be open.
struct Period {
    std::optional<Date> from;
    std::optional<Date> to;
    friend bool operator==(const Period&, const Period&) = default;
};

// "YYYY-MM" and "YYYY-MM-DD", or none when the text is no such month or day
// (2026-13, 2026-02-30).
std::optional<Period> ParseMonth(std::string_view text);
std::optional<Date> ParseDay(std::string_view text);

// "2026-11", "2026-11-03".
std::string MonthText(const Date& date);
std::string DayText(const Date& date);

// Inline: they are asked for every line of a log.
inline Date DateOf(const LineTime& time) { return Date{time.year, time.month, time.day}; }
inline bool Contains(const Period& period, const LineTime& time) {
    const Date date = DateOf(time);
    return (!period.from || *period.from <= date) && (!period.to || date <= *period.to);
}
// Two periods overlap when each begins before the other ends.
bool Overlap(const Period& a, const Period& b);

// How finely a caller tells times apart, as a number that is the same for
// the times of one grain: the month, the day, or whether a period holds it.
// A function of the date alone (it is asked once a day of the log).
using TimeGrain = std::function<std::int64_t(const LineTime&)>;

// The time each record of a run of logs is counted at, record by record in
// the order pass 1 reads them (the logs one after another, as one sequence):
// - a record's own stamp, or else the time of the nearest record before it
//   that has one;
// - a station's records from its BBS record up to and including its next BYE
//   record, for at most 24 hours after the BBS, take the time of that BBS, so
//   that no connection is cut (the station as pass 1 finds its callsign); the
//   24 hours go by the latest stamp so far, so that a clock set back does not
//   bring an ended connection back;
// - records before the first stamped one take that record's time, which is
//   not known until it comes: TimeOf gives none for them, and the caller holds
//   them until FirstTime is set.
class PeriodRule {
public:
    PeriodRule() = default;
    // A caller that needs a record's time only to a grain (which month, day or
    // period holds it) gets a time of the same grain as the one the record is
    // counted at. That spares finding the station of every record: only the
    // BBS and BYE records are looked into while every open connection began
    // in the grain of the latest stamp.
    explicit PeriodRule(TimeGrain grain) : grain_(std::move(grain)) {}

    // The time the record is counted at, or none while no record has had a
    // stamp yet.
    std::optional<LineTime> TimeOf(std::string_view record) { return TimeOf(record, StampOf(record)); }
    // The same, given the record's own stamp (StampOf), when the caller has it.
    std::optional<LineTime> TimeOf(std::string_view record, const std::optional<LineTime>& own);
    // The first stamp met, once it has been met.
    const std::optional<LineTime>& FirstTime() const { return first_; }

private:
    // A connection open, by its station's callsign packed into a number
    // (a normalised callsign has at most kCallsignWidth characters). They
    // are few at a time, and every record of a station looks its up.
    struct Open {
        std::uint64_t station;
        LineTime start;
        std::int64_t start_seconds;
        std::int64_t start_grain;
    };
    // How many open connections began in a grain other than last_grain_.
    std::size_t OtherGrainOpen() const;
    // A connection's records keep the time of its BBS for
    // kLongestConnectionSeconds at most.
    bool Ended(const Open& open) { return LatestSeconds() - open.start_seconds > kLongestConnectionSeconds; }

    TimeGrain grain_;
    std::optional<LineTime> first_;
    std::optional<LineTime> last_;  // the nearest stamp so far
    Date last_date_{};              // its date
    std::int64_t last_grain_ = 0;   // and its grain
    // The latest stamp so far, and its seconds (SecondsOf) when they are
    // wanted: a connection's end is looked at far less often than a stamp.
    std::optional<LineTime> latest_;
    std::optional<std::int64_t> latest_seconds_;
    std::int64_t LatestSeconds();
    // SecondsOf the start of the latest stamp's day, kept for the day.
    Date latest_day_{};
    std::int64_t latest_day_seconds_ = 0;
    std::vector<Open> open_;
    // The earliest start among open_: once a day, when the latest stamp is 24
    // hours past it, the connections past their 24 hours go (the lost BYEs),
    // so that a station's lookup goes over the connections that are open and
    // one of another grain does not keep every record looked into.
    std::int64_t earliest_start_ = 0;
    void DropEnded();
    std::size_t other_grain_open_ = 0;  // OtherGrainOpen(), kept up to date
    // The station of a record's callsign field, packed: the fields met last
    // are known with their normalised callsigns, which are the same each
    // time (a field seen again is not normalised again).
    std::uint64_t StationOf(std::string_view field);
    struct Known {
        std::uint64_t field = 0;
        std::uint64_t station = 0;
        bool used = false;
    };
    std::array<Known, 256> known_{};
    std::string callsign_;  // scratch, normalised in place
};

}  // namespace peld
