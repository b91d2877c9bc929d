/*
 * Checks at what time a log record is counted, and how months and days are parsed, printed and
 * compared. Rec builds stamped records, which go one by one into PeriodRule::TimeOf. The rule
 * carries state from record to record (the last stamp, the connections still open), so records
 * must go in log order and each separate log needs a fresh rule. Small hand-made logs pin exact
 * times; a long random log then runs through an exact rule and one with a grain side by side, and
 * the two must agree at that grain.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "ingest/period.h"

namespace peld {
namespace {

// A record of `event` ("BBS", "BYE", "MSGI") for a callsign at a stamp.
std::string Rec(const char* stamp, const char* event, const char* call) {
    // The dots add length: with "BBS" and "Q1ABC" the record has 24 + 1 + 3 + 1 + 5 + 12 = 46
    // characters, so it does not count as a short line.
    return std::string(stamp) + " " + event + " " + call + " ...........";
}

// Seconds are dropped, so 12:00:01 shows as 12:00. Expected times that must differ therefore need
// another minute, hour or date.
std::string Shown(const std::optional<LineTime>& t) {
    if (!t) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t->year, t->month, t->day, t->hour, t->minute);
    return text;
}

TEST(PeriodRule, EachRecordTakesItsTime) {
    struct Case {
        const char* what;
        std::vector<std::string> records;
        std::vector<std::string> times;  // "-": not known until the first stamp
    };
    // A connection's time goes to its own station's records, not to unstamped lines: "noise inside
    // it" takes 00:06 from the line before, not 23:50 from the BBS. The limit counts from the BBS:
    // from noon, a BYE 86400 seconds later still takes the BBS's time, while an MSGI at 86401
    // seconds takes its own, and so does the BYE after it.
    const Case cases[] = {
        {"own stamps, and unstamped lines between take the one before",
         {Rec("Mon Nov  2 10:00:00 2026", "MSGF", "Q1ABC"), "line noise", "short",
          Rec("Tue Nov  3 10:00:00 2026", "MSGF", "Q1ABC"), std::string(45, 'x')},
         {"2026-11-02 10:00", "2026-11-02 10:00", "2026-11-02 10:00", "2026-11-03 10:00", "2026-11-03 10:00"}},
        {"lines before the first stamp wait for it",
         {"noise", "more noise", Rec("Mon Nov  2 10:00:00 2026", "MSGF", "Q1ABC")},
         {"-", "-", "2026-11-02 10:00"}},
        {"a connection across a month's end keeps its BBS's time; other stations keep theirs",
         {Rec("Mon Nov 30 23:50:00 2026", "BBS", "Q1ABC"), Rec("Tue Dec  1 00:05:00 2026", "MSGI", "Q2XYZ"),
          Rec("Tue Dec  1 00:06:00 2026", "MSGI", "Q1ABC"), "noise inside it",
          Rec("Tue Dec  1 00:10:00 2026", "BYE", "Q1ABC"), Rec("Tue Dec  1 00:11:00 2026", "MSGI", "Q1ABC")},
         {"2026-11-30 23:50", "2026-12-01 00:05", "2026-11-30 23:50", "2026-12-01 00:06", "2026-11-30 23:50",
          "2026-12-01 00:11"}},
        {"across a year's end and midnight, the callsign as pass 1 finds it (q1abc-1 and Q1ABC 1 are both Q1ABC)",
         {Rec("Thu Dec 31 23:59:00 2026", "BBS", "q1abc-1"), Rec("Fri Jan  1 00:01:00 2027", "BYE", "Q1ABC 1")},
         {"2026-12-31 23:59", "2026-12-31 23:59"}},
        {"a BBS inside a connection stays in it, up to the next BYE",
         {Rec("Mon Nov 30 23:00:00 2026", "BBS", "Q1ABC"), Rec("Tue Dec  1 01:00:00 2026", "BBS", "Q1ABC"),
          Rec("Tue Dec  1 02:00:00 2026", "BYE", "Q1ABC"), Rec("Tue Dec  1 03:00:00 2026", "BYE", "Q1ABC")},
         {"2026-11-30 23:00", "2026-11-30 23:00", "2026-11-30 23:00", "2026-12-01 03:00"}},
        {"exactly 24 hours is still inside",
         {Rec("Mon Nov 30 12:00:00 2026", "BBS", "Q1ABC"), Rec("Tue Dec  1 12:00:00 2026", "BYE", "Q1ABC")},
         {"2026-11-30 12:00", "2026-11-30 12:00"}},
        {"a lost BYE: past 24 hours the station's records take their own time again",
         {Rec("Mon Nov 30 12:00:00 2026", "BBS", "Q1ABC"), Rec("Tue Dec  1 12:00:01 2026", "MSGI", "Q1ABC"),
          Rec("Tue Dec  1 12:05:00 2026", "BYE", "Q1ABC")},
         {"2026-11-30 12:00", "2026-12-01 12:00", "2026-12-01 12:05"}},
        {"Rest and Quit are no station's records",
         {Rec("Mon Nov 30 23:00:00 2026", "BBS", "Q1ABC"), Rec("Tue Dec  1 00:30:00 2026", "Rest", "Q1ABC")},
         {"2026-11-30 23:00", "2026-12-01 00:30"}},
    };
    for (const Case& c : cases) {
        // A rule shared between cases would bring along the last stamp and open connections of the
        // case before; the leading "noise" would then get a time instead of "-".
        PeriodRule rule;
        std::vector<std::string> got;
        for (const std::string& r : c.records) got.push_back(Shown(rule.TimeOf(r)));
        EXPECT_EQ(got, c.times) << c.what;
    }
}

// A stamp for a time given in seconds from 2026-11-28 00:00 (a Saturday).
std::string StampAt(std::int64_t seconds) {
    // The table starts at Saturday because day 0 is one; day 3 gives "Tue" for 1 December.
    static const char* const kDays[] = {"Sat", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri"};
    const std::int64_t day = seconds / 86400;
    // 2026-11-28 plus `day` days, within November, December and January.
    int y = 2026, m = 11, d = 28 + static_cast<int>(day);
    // Day 2 stays 30 November; day 3 gives 31, which becomes 1 December. Day 34 gives 62, then 32
    // in December, then 1 January 2027, so the two steps must run in this order.
    if (d > 30) d -= 30, m = 12;
    if (m == 12 && d > 31) d -= 31, m = 1, y = 2027;
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[64];
    std::snprintf(text, sizeof text, "%s %s %2d %02d:%02d:%02d %04d", kDays[day % 7], kMonths[m - 1], d,
                  static_cast<int>(seconds / 3600 % 24), static_cast<int>(seconds / 60 % 60),
                  static_cast<int>(seconds % 60), y);
    return text;
}

// A caller that asks only for a grain (the month, the day, a period) gets, for
// every record, a time of the same grain as the time the record is counted at:
// over a log of many stations whose connections cross midnights and a month's
// end, with lost BYEs, Rest lines, unstamped lines and a clock set back.
TEST(PeriodRule, AGrainGivesATimeOfTheSameGrain) {
    // The fixed seed makes each run build the same log, so a record number in a failure can be
    // found again.
    std::mt19937 rng(20261221);
    std::vector<std::string> records;
    std::int64_t t = 0;
    for (int i = 0; i < 20000; ++i) {
        t += static_cast<std::int64_t>(rng() % 900);
        // Stopping at 0 matters because a negative time would print negative hours in StampAt.
        if (rng() % 500 == 0) t = std::max<std::int64_t>(0, t - 7200);  // the clock set back two hours
        const auto pick = static_cast<unsigned>(rng() % 100);
        const std::string call = "Q" + std::to_string(rng() % 12) + "AB";
        if (pick < 3) {
            records.push_back("line noise");
        } else if (pick < 5) {
            // Long but without a stamp, so length alone does not tell it from a record.
            records.push_back(std::string(45, 'x'));
        } else {
            // Of 100 picks, 25 are BBS, 22 BYE, 2 Rest and 46 MSGI. With fewer BYEs than BBSs, and
            // just 12 stations, connections overlap and some get a second BBS before their BYE.
            const char* event = pick < 30 ? "BBS" : pick < 52 ? "BYE" : pick < 54 ? "Rest" : "MSGI";
            records.push_back(Rec(StampAt(t).c_str(), event, call.c_str()));
        }
    }
    // Day 34 is 1 January, so the log crosses both ends of December, which the third grain needs.
    ASSERT_GT(t, 35 * 86400) << "the log reaches into January";
    const Period dec = *ParseMonth("2026-12");
    // Each grain maps a time to a number, and equal numbers mean the same grain: 7 December 2026
    // gives 202612 by month and 20261207 by day. The third holds a reference to dec, which must
    // outlive the rules using it.
    const TimeGrain grains[] = {
        [](const LineTime& x) -> std::int64_t { return x.year * 100 + x.month; },
        [](const LineTime& x) -> std::int64_t { return (x.year * 100 + x.month) * 100 + x.day; },
        [&](const LineTime& x) -> std::int64_t { return Contains(dec, x) ? 1 : 0; },
    };
    for (std::size_t g = 0; g < std::size(grains); ++g) {
        PeriodRule exact;
        PeriodRule grained(grains[g]);
        long other_times = 0;  // records given another time of the same grain
        for (std::size_t i = 0; i < records.size(); ++i) {
            // Both rules must see each record, even one without a time, or their states drift
            // apart.
            const std::optional<LineTime> want = exact.TimeOf(records[i]);
            const std::optional<LineTime> got = grained.TimeOf(records[i]);
            ASSERT_EQ(got.has_value(), want.has_value()) << "grain " << g << ", record " << i;
            if (!want) continue;
            ASSERT_EQ(grains[g](*got), grains[g](*want)) << "grain " << g << ", record " << i << ": " << records[i];
            if (*got != *want) ++other_times;
        }
        // Without this check the test would also pass if the grain were ignored and both rules
        // gave identical times.
        EXPECT_GT(other_times, 0) << "grain " << g << ": the records of open connections go by the grain";
    }
}

TEST(Period, MonthsDaysAndOverlaps) {
    EXPECT_EQ(ParseMonth("2026-02"), (Period{Date{2026, 2, 1}, Date{2026, 2, 28}}));
    EXPECT_EQ(ParseMonth("2028-02"), (Period{Date{2028, 2, 1}, Date{2028, 2, 29}}));
    for (const char* bad : {"2026-13", "2026-00", "2026-1", "26-01", "2026/01", "2026-01-01", ""})
        EXPECT_EQ(ParseMonth(bad), std::nullopt) << bad;
    EXPECT_EQ(ParseDay("2026-12-31"), (Date{2026, 12, 31}));
    for (const char* bad : {"2026-02-30", "2026-04-31", "2026-12-00", "2026-12-1", "2026-12-01x"})
        EXPECT_EQ(ParseDay(bad), std::nullopt) << bad;
    EXPECT_EQ(MonthText(Date{2026, 3, 1}), "2026-03");
    EXPECT_EQ(DayText(Date{2026, 3, 7}), "2026-03-07");

    const Period nov = *ParseMonth("2026-11"), dec = *ParseMonth("2026-12");
    // A missing bound leaves that side open.
    const Period from_nov_30{Date{2026, 11, 30}, std::nullopt}, up_to_oct{std::nullopt, Date{2026, 10, 31}};
    // Both bounds are inclusive: November ends on the 30th and December starts on the 1st, so they
    // share no day, while a period from 30 November shares exactly one with November.
    EXPECT_FALSE(Overlap(nov, dec));
    EXPECT_TRUE(Overlap(nov, nov));
    EXPECT_TRUE(Overlap(nov, from_nov_30));
    EXPECT_TRUE(Overlap(dec, from_nov_30));
    EXPECT_FALSE(Overlap(nov, up_to_oct));
    EXPECT_TRUE(Overlap(Period{}, nov));
    EXPECT_TRUE(Contains(nov, LineTime{2026, 11, 30, 23, 59, 59}));
    EXPECT_FALSE(Contains(nov, LineTime{2026, 12, 1, 0, 0, 0}));
}

}  // namespace
}  // namespace peld
