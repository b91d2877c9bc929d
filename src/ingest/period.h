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

// Whether the clock jumps between two stamps (their SecondsOf): by more than
// the 24 hours a connection may last, either way.
inline bool ClockJumps(std::int64_t from, std::int64_t to) {
    return to - from > kLongestConnectionSeconds || from - to > kLongestConnectionSeconds;
}

// The time each record of a run of logs is counted at, record by record in
// the order pass 1 reads them (the logs one after another, as one sequence):
// - a record's own stamp, or else the time of the nearest record before it
//   that has one;
// - a station's records from its BBS record up to and including its next BYE
//   record, for at most 24 hours after the BBS, take the time of that BBS, so
//   that no connection is cut (the station as pass 1 finds its callsign);
// - records before the first stamped one take that record's time, connections
//   they begin included: the caller looks for it first (a short read) and
//   gives it to the rule; without it, the rule gives none for them.
//
// The clock. A stamp that jumps by more than 24 hours from the stamp of the
// record before (ClockJumps) is either one wrong line or the clock itself
// changed, and only the next stamp tells which, so the record waits for it
// (with the unstamped records after it):
// - when the next stamp comes back to within 24 hours of the one before the
//   jump, the line is an outlier (stamped years ahead or behind): its stamp is
//   no stamp for the rule, and it is counted as an unstamped record there
//   (with its neighbours, in a connection's BBS time when it is inside one).
//   So it ends no connection, begins none at its own time, and no other
//   record takes its time: it changes the period of no other line;
// - else the clock was stepped (set back or forward at a restart; a board
//   quiet for days is a step forward too), and the next lines keep the new
//   time: the connections open across the step end there, as their 24 hours
//   cannot be told across it, and their later records take their own time.
//   Only the connections open then are changed.
// A jump that 4096 records without a stamp follow is a step too. A jump that
// no stamp comes after (the end of the logs) is counted at its
// stamp, as a step would be, but marked unconfirmed and left out of the
// connections' 24 hours: a growing log's next line may still set it aside.
// Between jumps the 24 hours go by the latest stamp since the last step, so
// that a clock set back a few minutes (at a rotation) brings no ended
// connection back.
//
// Records come out in the order they went in, each with its time: usually
// at once, and after a jump when the next stamp has told what it was. The
// months of a log add up to the whole log, since every record is counted in
// exactly one of them and the rule reads every log the same way.
class PeriodRule {
public:
    // A record's time as the rule counts it.
    struct Counted {
        std::optional<LineTime> time;  // none before the first stamp, when it was not given
        bool outlier = false;          // its own stamp was set aside, as an outlier
        // Its stamp jumped and no stamp came after to tell what the jump was
        // (the logs end): counted at its stamp, but no proof yet that the
        // logs' time has come so far or gone so far back.
        bool unconfirmed = false;
    };

    // `first`: the first stamp of the logs, when the caller has looked for it.
    // `asked`: the one period the caller asks whether each record is in, when
    // that is all it asks. A record that neither begins nor ends a connection
    // is then looked up among the open connections only when one of them
    // began on the other side of the period's bounds from the record's own
    // time: else it is in the period or out of it whichever it is in, and it
    // is given its own time. So only the records near the period's start and
    // end are classified beyond their event, not those of the months around
    // it. Which records fall in `asked` is the same either way, and so are
    // the connections open at the end that have not ended.
    explicit PeriodRule(const std::optional<LineTime>& first = std::nullopt,
                        const std::optional<Period>& asked = std::nullopt)
        : last_(first), last_seconds_(first ? SecondsOf(*first) : 0), asked_(asked) {}

    // Gives the next record, and its own stamp (StampOf): the times of the
    // records this one decided, oldest first. Empty while a jump waits;
    // usually only this record's. Valid until the next call.
    // `seconds`: SecondsOf(*own), which the caller has taken once for all
    // that ask it of the record.
    const std::vector<Counted>& Give(std::string_view record, const std::optional<LineTime>& own, std::int64_t seconds);
    const std::vector<Counted>& Give(std::string_view record, const std::optional<LineTime>& own) {
        return Give(record, own, own ? SecondsOf(*own) : 0);
    }
    const std::vector<Counted>& Give(std::string_view record) { return Give(record, StampOf(record)); }
    // At the end of the logs: the times of the records still waiting.
    const std::vector<Counted>& Finish();

    // A station's connection, from its BBS record: they are few at a time.
    // `record` numbers the BBS record among all the rule was given, from 1.
    struct Open {
        // Its normalised callsign packed into a word (CallsignWord), which
        // holds it whole: compared at every BBS and BYE record.
        std::uint64_t key = 0;
        LineTime start;
        std::int64_t start_seconds;
        std::uint64_t record = 0;
        bool in_asked = false;        // `start` is in the period asked
        std::string Station() const;  // the normalised callsign
    };
    // The connections open after the last record given (after Finish), some
    // of those whose BYE never came within 24 hours of the latest stamp
    // included (they are past their 24 hours by the latest stamp, and end no
    // period later): whether a period is over depends on them.
    const std::vector<Open>& OpenNow() const { return open_; }

private:
    bool Ended(const Open& open) const { return latest_seconds_ - open.start_seconds > kLongestConnectionSeconds; }
    // A record taken on, its stamp as the rule counts it and that stamp's
    // SecondsOf (taken once a record); `step` when that stamp is a step of the
    // clock; `outlier` when its own was set aside.
    void Take(std::string_view record, const std::optional<LineTime>& stamp, std::int64_t seconds, bool step,
              std::uint64_t number, bool outlier = false);
    // A record given, or given again after a jump was told.
    void Judge(std::string_view record, const std::optional<LineTime>& own, std::int64_t seconds, std::uint64_t number);

    std::optional<LineTime> last_;  // the nearest stamp so far (an outlier's not)
    std::int64_t last_seconds_ = 0;
    // The latest stamp since the last step, and its seconds (SecondsOf).
    std::optional<LineTime> latest_;
    std::int64_t latest_seconds_ = 0;
    // The open connections. Those past their 24 hours (a lost BYE) go when
    // the latest stamp's day changes, so that no more than a day's stations
    // are looked through.
    std::vector<Open> open_;
    const std::optional<Period> asked_;
    std::size_t open_in_asked_ = 0;  // of `open_`, those begun in `asked_`
    // After open_ lost some: open_in_asked_ counted again.
    void CountOpenInAsked();
    // The record whose stamp jumped and those after it, waiting for the next
    // stamp: their text, own stamp and number.
    struct Waiting {
        std::string record;
        std::optional<LineTime> own;
        std::int64_t seconds = 0;  // of `own`
        std::uint64_t number = 0;
    };
    std::vector<Waiting> waiting_;
    static constexpr std::size_t kMostWaiting = 4096;
    std::vector<Counted> times_;  // what Give and Finish return
    std::string callsign_;        // scratch, normalised in place
    std::uint64_t records_ = 0;   // the records given so far
};

}  // namespace peld
