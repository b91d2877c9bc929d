// The period report files cover, as their histories say: the dates of their
// logs, for the page's labels and the table's title line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "history/history.h"
#include "ingest/period.h"

namespace peld {

// The days a period covers, from the first to the last.
struct PeriodDays {
    Date from, to;
    // A period counted from a line inside it only (--partial): that line's
    // stamp, as the history holds it; empty when it was counted whole.
    std::string partial_from;

    // From the 1st to the month's last day, counted whole.
    bool WholeMonth() const;
    friend bool operator==(const PeriodDays&, const PeriodDays&) = default;
};

// The period by name, as the page names it: "Oct 2026" for a whole month,
// "2026" for a whole year, "Oct 12–31 2026" within a month, "Oct 12 –
// Nov 03 2026" within a year, "Dec 20 2026 – Jan 03 2027" across years,
// "Dec 20 2026" for one day; a period counted partially ends in " (partial)".
std::string PeriodName(const PeriodDays& days);

// The days from the earliest first to the latest last stamp of the logs of
// the histories added, gathered one history at a time (a merge keeps no
// history once it has been looked at). A history's stamp is the stamp's
// columns alone, as StampOf reads them: anything more is no stamp.
class PeriodSpan {
public:
    // Adds the days of the history's logs; false when no stamp of a log in it
    // can be read (nothing is added then).
    bool Add(const History& history);
    // "Dec 01 2026 – Dec 31 2026" with `between` between the dates ("Dec 20
    // 2026" when they fall on one day); empty when no day was added. A period
    // counted partially says so: "Dec 05 2026 – Dec 31 2026 (partial, from
    // Sat Dec 05 10:00:00 2026)", by the first such log source added.
    std::string Label(std::string_view between = " \u2013 ") const;
    // The same days, none when no day was added; partial as Label says it.
    std::optional<PeriodDays> Days() const;

private:
    using Day = std::tuple<int, int, int>;  // year, month, day
    bool any_ = false;
    Day from_{}, to_{};
    std::string partial_;
};

// The label of one history's period (see PeriodSpan::Label).
std::string PeriodLabel(const History& history);
// The days of one history's period (see PeriodSpan::Days).
std::optional<PeriodDays> PeriodDaysOf(const History& history);

}  // namespace peld
