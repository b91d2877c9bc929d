// Periods of time over logs: which lines of one or more logs belong to a
// month or a span of days. One rule for every command that takes a period
// (batch and check with --month, --from and --to, split), so that the months
// of a log add up to the whole log, station by station and counter by counter.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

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

Date DateOf(const LineTime& time);
bool Contains(const Period& period, const LineTime& time);
// Two periods overlap when each begins before the other ends.
bool Overlap(const Period& a, const Period& b);

// The time each record of a run of logs is counted at, record by record in
// the order pass 1 reads them (the logs one after another, as one sequence):
// - a record's own stamp, or else the time of the nearest record before it
//   that has one;
// - a station's records from its BBS record up to and including its next BYE
//   record, for at most 24 hours after the BBS, take the time of that BBS, so
//   that no connection is cut (the station as pass 1 finds its callsign);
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

private:
    struct Open {
        LineTime start;
        std::int64_t start_seconds;
    };
    std::optional<LineTime> first_;
    std::optional<LineTime> last_;                // the nearest stamp so far
    std::unordered_map<std::string, Open> open_;  // connections by station
    std::string callsign_;                        // scratch, normalised in place
};

}  // namespace peld
