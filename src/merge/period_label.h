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

// The period by name, as the page, the table and export name it: "Oct 2026"
// for a whole month, "2026" for a whole year, "Oct\u2013Dec 2026" and "Nov 2026
// \u2013 Feb 2027" for whole months, otherwise the days: "Oct 12 2026", "Oct
// 12\u201331 2026", "Oct 30 \u2013 Nov 2 2026", "Dec 30 2026 \u2013 Jan 2 2027"; a
// period counted partially adds " (partial)" and is never a whole month.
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
    // The days the period's name says (see PeriodName): those the logs were
    // counted for (--month, --from and --to), else their first and last
    // stamps; from its first line for a period counted partially. None when
    // no day was added. A history whose logs have no stamp that can be read
    // still adds its periods here.
    std::optional<PeriodDays> Days() const;
    // PeriodName of those days; empty when there are none.
    std::string Name() const;

private:
    using Day = std::tuple<int, int, int>;  // year, month, day
    bool any_ = false;
    Day from_{}, to_{};
    std::string partial_;
    std::optional<Day> named_from_, named_to_;  // the days the name says
    bool named_partial_ = false;
};

// The label of one history's period (see PeriodSpan::Label).
std::string PeriodLabel(const History& history);
// The days of one history's period (see PeriodSpan::Days).
std::optional<PeriodDays> PeriodDaysOf(const History& history);

// The name of one history's period (see PeriodSpan::Name).
std::string PeriodName(const History& history);

}  // namespace peld
