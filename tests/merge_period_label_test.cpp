// The period report files cover, by the dates of their histories' logs.
#include "merge/period_label.h"

#include <gtest/gtest.h>

#include <vector>

#include "ingest/period.h"

namespace peld {
namespace {

// Sets the stamps and leaves `period` and `partial_from` as a new Source has them, so a case that
// uses it bare is labelled from the stamps alone. Cases that need a period or a partial start set
// it on the returned copy. The second half of the file uses this helper too.
Source LogSpan(const char* first, const char* last) {
    Source s;
    s.kind = SourceKind::Log;
    s.first = first;
    s.last = last;
    return s;
}

// The label runs from the earliest day to the latest over the log sources, whatever their order:
// December 2026 given before November 2025 still yields "Nov 01 2025 – Dec 31 2026". Days keep two
// digits here, a single day is written once, and a stamp that does not parse is passed over, so
// the other end stands alone.
TEST(PeriodLabel, TheDatesOfTheHistorysLogs) {
    Source report;
    report.kind = SourceKind::Report;
    report.first = "Sun Dec 20 10:15:02 2026";  // a report source has no stamps that count
    struct Case {
        const char* what;
        std::vector<Source> sources;
        const char* label;
    };
    // `report` sits beside two logs in one case and alone in another: its Dec 20 stamp must
    // neither move a span nor make one, so alone it gives an empty label.
    const std::vector<Case> cases = {
        {"one month",
         {LogSpan("Tue Dec  1 00:00:10 2026", "Thu Dec 31 23:59:01 2026")},
         "Dec 01 2026 \u2013 Dec 31 2026"},
        {"one day", {LogSpan("Sun Dec 20 10:15:02 2026", "Sun Dec 20 22:00:00 2026")}, "Dec 20 2026"},
        {"logs out of order: the earliest first and latest last",
         {LogSpan("Tue Dec  1 00:00:10 2026", "Thu Dec 31 23:59:01 2026"),
          LogSpan("Sat Nov 01 00:00:00 2025", "Sun Nov 30 23:00:00 2025"), report},
         "Nov 01 2025 \u2013 Dec 31 2026"},
        {"only a last stamp that reads", {LogSpan("garbage", "Thu Dec 31 23:59:01 2026")}, "Dec 31 2026"},
        {"a stamp with more after it is none",
         {LogSpan("Tue Dec  1 00:00:10 2026 ", "Thu Dec 31 23:59:01 2026")},
         "Dec 31 2026"},
        {"no log", {report}, ""},
        {"a month taken from a log: its days, though a connection runs into the next",
         {[] {
             // The last stamp lies on Dec 1, but the period ends on Nov 30 and the label must
             // follow the period.
             Source s = LogSpan("Sun Nov 01 00:01:00 2026", "Tue Dec 01 00:20:00 2026");
             s.period = ParseMonth("2026-11");
             return s;
         }()},
         "Nov 01 2026 \u2013 Nov 30 2026"},
        {"a month counted from a line inside it (--partial) says so",
         {[] {
             // Here the start must not fall back to the period's Nov 1: the label begins on the
             // day of `partial_from` and repeats that stamp in full.
             Source s = LogSpan("Mon Nov 16 10:00:00 2026", "Mon Nov 30 23:20:00 2026");
             s.period = ParseMonth("2026-11");
             s.partial_from = "Mon Nov 16 10:00:00 2026";
             return s;
         }()},
         "Nov 16 2026 \u2013 Nov 30 2026 (partial, from Mon Nov 16 10:00:00 2026)"},
        {"a log without usable records", {LogSpan("", "")}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(PeriodLabel(History{"R", "", c.sources}), c.label) << c.what;
}

// `Add` reports whether the history brought any days. One without usable stamps returns false and
// leaves the span as it was, so October and December still join to one range, with no sign that
// November lies between them. The argument of `Label` replaces the dash between the two dates.
TEST(PeriodLabel, SeveralHistoriesSpanFromTheEarliestToTheLatest) {
    const History oct{"OCT.RPT", "", {LogSpan("Thu Oct  1 00:00:10 2026", "Sat Oct 31 23:59:01 2026")}};
    const History dec{"DEC.RPT", "", {LogSpan("Tue Dec  1 00:00:10 2026", "Thu Dec 31 23:59:01 2026")}};
    const History none{"OLD.RPT", "", {LogSpan("", "")}};
    PeriodSpan span;
    EXPECT_EQ(span.Label(), "");
    EXPECT_TRUE(span.Add(dec));
    EXPECT_FALSE(span.Add(none));
    EXPECT_TRUE(span.Add(oct));  // given out of order
    EXPECT_EQ(span.Label(" - "), "Oct 01 2026 - Dec 31 2026");
}

// Names are built from the days alone here, without a history. The third member of `PeriodDays` is
// the partial start; when it is set, even Oct 1 to 31 is no whole month and is written as days.
TEST(PeriodLabel, PeriodsByName) {
    struct Case {
        PeriodDays days;
        const char* name;
        bool whole_month;
    };
    // The February rows pin the century rule: 2100 divides by 100 but not by 400, so Feb 28 ends
    // the month, while 2000 needs Feb 29. `WholeMonth` holds for exactly one month, so Jan to Feb
    // and a full year are false although their names leave out the days.
    const std::vector<Case> cases = {
        {{{2026, 10, 1}, {2026, 10, 31}, ""}, "Oct 2026", true},
        {{{2028, 2, 1}, {2028, 2, 29}, ""}, "Feb 2028", true},  // a leap year's
        {{{2100, 2, 1}, {2100, 2, 28}, ""}, "Feb 2100", true},  // no leap year's
        {{{2000, 2, 1}, {2000, 2, 29}, ""}, "Feb 2000", true},
        {{{2000, 1, 1}, {2000, 2, 29}, ""}, "Jan\u2013Feb 2000", false},
        {{{2100, 1, 1}, {2100, 2, 28}, ""}, "Jan\u2013Feb 2100", false},
        {{{2100, 1, 1}, {2100, 2, 27}, ""}, "Jan 1 \u2013 Feb 27 2100", false},
        {{{2026, 2, 1}, {2026, 2, 27}, ""}, "Feb 1\u201327 2026", false},
        {{{2026, 10, 12}, {2026, 10, 31}, "Mon Oct 12 10:00:00 2026"}, "Oct 12\u201331 2026 (partial)", false},
        {{{2026, 10, 1}, {2026, 10, 31}, "Thu Oct  1 00:00:05 2026"}, "Oct 1\u201331 2026 (partial)", false},
        {{{2026, 10, 12}, {2026, 11, 3}, ""}, "Oct 12 \u2013 Nov 3 2026", false},
        {{{2026, 12, 20}, {2027, 1, 3}, ""}, "Dec 20 2026 \u2013 Jan 3 2027", false},
        {{{2026, 12, 20}, {2026, 12, 20}, ""}, "Dec 20 2026", false},
        {{{2026, 1, 1}, {2026, 12, 31}, ""}, "2026", false},
        {{{2026, 10, 1}, {2026, 11, 30}, ""}, "Oct\u2013Nov 2026", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PeriodName(c.days), c.name);
        EXPECT_EQ(c.days.WholeMonth(), c.whole_month) << c.name;
    }
    // A month taken from a rotated log: the days of the month, whole.
    Source s = LogSpan("Wed Sep 30 23:50:00 2026", "Sun Nov 01 00:20:00 2026");
    // Without this the stamps would count, and they reach from Sep 30 to Nov 1.
    s.period = ParseMonth("2026-10");
    const std::optional<PeriodDays> days = PeriodDaysOf(History{"R", "", {s}});
    // Must be an ASSERT: the next line dereferences the optional, so the test has to stop here if
    // it is empty.
    ASSERT_TRUE(days);
    EXPECT_EQ(PeriodName(*days), "Oct 2026");
    EXPECT_FALSE(PeriodDaysOf(History{"R", "", {LogSpan("", "")}}));
}

}  // namespace
}  // namespace peld

namespace peld {
namespace {

// Like `LogSpan`, but with a month as its period. The stamps may spill over the month at both ends
// or be empty; an empty `partial_from` means the month counts in full.
Source MonthTaken(const char* month, const char* first, const char* last, const char* partial_from = "") {
    Source s;
    s.kind = SourceKind::Log;
    s.first = first;
    s.last = last;
    s.period = ParseMonth(month);
    s.partial_from = partial_from;
    return s;
}

// This goes through the `PeriodName` that takes a history, so the days are first worked out from
// its sources. A period outranks the stamps, which is why a month with no line at all is still
// named, while a bare log needs stamps on its month's first and last day.
TEST(PeriodName, WholeMonthsByNameOtherwiseTheDays) {
    const Source oct = MonthTaken("2026-10", "Wed Sep 30 22:00:00 2026", "Sun Nov 01 00:20:00 2026");
    const Source dec = MonthTaken("2026-12", "Mon Nov 30 12:00:00 2026", "Fri Jan 01 09:00:00 2027");
    // Paired with `dec` below, this leaves January uncovered; the name gives only the outer
    // months, "Dec 2026 – Feb 2027".
    const Source feb = MonthTaken("2027-02", "Sat Jan 30 12:00:00 2027", "Mon Mar 01 09:00:00 2027");
    struct Case {
        const char* what;
        std::vector<Source> sources;
        const char* name;
    };
    const std::vector<Case> cases = {
        {"a month taken from a log", {oct}, "Oct 2026"},
        {"a quiet month: its lines on its last day alone",
         {MonthTaken("2026-11", "Mon Nov 30 23:00:00 2026", "Mon Nov 30 23:20:00 2026")},
         "Nov 2026"},
        {"a month without a line", {MonthTaken("2026-11", "", "")}, "Nov 2026"},
        {"days taken from a log",
         {[] {
             // The stamps cover Dec 5 to 20 only; the expected "Dec 1–24 2026" can come from
             // nothing but the period set next.
             Source s = LogSpan("Sat Dec  5 10:15:02 2026", "Sun Dec 20 22:00:00 2026");
             s.period = Period{Date{2026, 12, 1}, Date{2026, 12, 24}};
             return s;
         }()},
         "Dec 1–24 2026"},
        {"a log that is one whole month by its own stamps",
         {LogSpan("Thu Oct  1 00:00:10 2026", "Sat Oct 31 23:59:01 2026")},
         "Oct 2026"},
        {"February of a leap year", {LogSpan("Tue Feb 01 00:10:00 2028", "Tue Feb 29 23:00:00 2028")}, "Feb 2028"},
        {"a month short of its last day",
         {LogSpan("Tue Feb 01 00:10:00 2028", "Mon Feb 28 23:00:00 2028")},
         "Feb 1\u201328 2028"},
        {"a month counted from a line inside it",
         {MonthTaken("2026-11", "Mon Nov 16 10:00:00 2026", "Tue Dec 01 00:20:00 2026", "Mon Nov 16 10:00:00 2026")},
         "Nov 16\u201330 2026 (partial)"},
        {"a partial month that holds every day is still partial",
         {MonthTaken("2026-11", "Sun Nov 01 00:10:00 2026", "Tue Dec 01 00:20:00 2026", "Sun Nov 01 00:10:00 2026")},
         "Nov 1\u201330 2026 (partial)"},
        {"whole months of one year", {dec, oct}, "Oct\u2013Dec 2026"},
        {"whole months across a new year", {dec, feb}, "Dec 2026 \u2013 Feb 2027"},
        {"one day", {LogSpan("Sun Dec 20 10:15:02 2026", "Sun Dec 20 22:00:00 2026")}, "Dec 20 2026"},
        {"days of one month", {LogSpan("Sat Dec  5 10:15:02 2026", "Sun Dec 20 22:00:00 2026")}, "Dec 5\u201320 2026"},
        {"days across a month's end",
         {LogSpan("Fri Oct 30 10:00:00 2026", "Mon Nov 02 22:00:00 2026")},
         "Oct 30 \u2013 Nov 2 2026"},
        {"days across a new year",
         {LogSpan("Wed Dec 30 10:00:00 2026", "Sat Jan 02 22:00:00 2027")},
         "Dec 30 2026 \u2013 Jan 2 2027"},
        {"no log", {}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(PeriodName(History{"R", "", c.sources}), c.name) << c.what;
}

}  // namespace
}  // namespace peld
