// Periods of time over logs: which lines of one or more logs belong to a
// month or a span of days. One rule for every command that takes a period
// (batch and check with --month, --from and --to, split), so that the months
// of a log add up to the whole log, station by station and counter by counter.
#pragma once

#include <cstdint>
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
    // The time the record is counted at, or none while no record has had a
    // stamp yet.
    std::optional<LineTime> TimeOf(std::string_view record) { return TimeOf(record, StampOf(record)); }
    // The same, given the record's own stamp (StampOf), when the caller has it.
    std::optional<LineTime> TimeOf(std::string_view record, const std::optional<LineTime>& own);
    // The first stamp met, once it has been met.
    const std::optional<LineTime>& FirstTime() const { return first_; }

    // A station's connection, from its BBS record: they are few at a time.
    // `record` numbers the BBS record among all the rule was given, from 1.
    struct Open {
        std::string station;  // its normalised callsign
        LineTime start;
        std::int64_t start_seconds;
        std::uint64_t record = 0;
    };
    // The connections open after the last record given, those whose BYE never
    // came within 24 hours of the latest stamp included: whether a period is
    // over depends on them.
    const std::vector<Open>& OpenNow() const { return open_; }

private:
    bool Ended(const Open& open) const { return latest_seconds_ - open.start_seconds > kLongestConnectionSeconds; }

    std::optional<LineTime> first_;
    std::optional<LineTime> last_;  // the nearest stamp so far
    // The latest stamp so far, and its seconds (SecondsOf).
    std::optional<LineTime> latest_;
    std::int64_t latest_seconds_ = 0;
    // The open connections. Those past their 24 hours (a lost BYE) go when
    // the latest stamp's day changes, so that no more than a day's stations
    // are looked through.
    std::vector<Open> open_;
    std::string callsign_;       // scratch, normalised in place
    std::uint64_t records_ = 0;  // the records given so far
};

}  // namespace peld
