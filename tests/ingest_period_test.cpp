/*
 * Checks the rule that gives each log record the time it is counted at, so that a connection
 * running over a period's end stays whole in one period, and checks the parsing of months and
 * days. Records go to a rule one by one in log order; each call hands back the times decided so
 * far, which may be none, and a last call hands back those still waiting. Hand-written logs are
 * compared with listed times. Random logs then go to two rules side by side, one that gives exact
 * times and one told a single period, and their answers must agree record by record.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "ingest/period.h"
#include "ingest/period_lines.h"

namespace peld {
namespace {

// A record of `event` ("BBS", "BYE", "MSGI") for a callsign at a stamp.
std::string Rec(const char* stamp, const char* event, const char* call) {
    // The stamp must be 24 characters, so that the event word begins in column 26 and the blank
    // before the callsign falls in columns 27 to 40. The dots bring the shortest record to 46
    // characters with a five-character callsign, above the 40 that pass 1 asks of a usable record.
    return std::string(stamp) + " " + event + " " + call + " ...........";
}

// Seconds are left out, so a record stamped 12:00:01 shows as 12:00. Where the 24-hour limit is
// passed by one second, the expected times therefore tell the two outcomes apart by the day, not
// the minute.
std::string Shown(const std::optional<LineTime>& t) {
    // A record may have no time at all, and the dash keeps its place in the list.
    if (!t) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t->year, t->month, t->day, t->hour, t->minute);
    return text;
}

TEST(PeriodRule, EachRecordTakesItsTime) {
    struct Case {
        const char* what;
        std::vector<std::string> records;
        // One entry for each record, in the same order, with the outlier or unconfirmed mark added
        // to the text where the rule sets it.
        std::vector<std::string> times;
    };
    // Unstamped lines follow the clock and not the connection around them. In the month's-end
    // case, "noise inside it" comes after Q1ABC's MSGI, which is counted at the BBS time of 30
    // November 23:50, yet the noise takes that line's own stamp, 1 December 00:06. After an
    // outlier the noise takes the time from before it, because an outlier does not move the clock.
    const Case cases[] = {
        {"own stamps, and unstamped lines between take the one before",
         {Rec("Mon Nov  2 10:00:00 2026", "MSGF", "Q1ABC"), "line noise", "short",
          Rec("Tue Nov  3 10:00:00 2026", "MSGF", "Q1ABC"), std::string(45, 'x')},
         {"2026-11-02 10:00", "2026-11-02 10:00", "2026-11-02 10:00", "2026-11-03 10:00", "2026-11-03 10:00"}},
        {"lines before the first stamp take its time, a connection they begin included",
         {"noise", "Xxx Nov 30 23:50:00 2026 BBS Q1ABC ..........", Rec("Mon Nov 30 23:55:00 2026", "MSGI", "Q2XYZ"),
          Rec("Tue Dec  1 00:10:00 2026", "BYE", "Q1ABC")},
         {"2026-11-30 23:55", "2026-11-30 23:55", "2026-11-30 23:55", "2026-11-30 23:55"}},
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
        {"the 24 hours go by the latest stamp: a clock set back brings no ended connection back",
         {Rec("Mon Nov 30 12:00:00 2026", "BBS", "Q1ABC"), Rec("Tue Dec  1 02:00:00 2026", "MSGI", "Q2XYZ"),
          Rec("Tue Dec  1 12:00:01 2026", "MSGI", "Q2XYZ"), Rec("Tue Dec  1 11:00:00 2026", "MSGI", "Q1ABC"),
          Rec("Tue Dec  1 11:30:00 2026", "BBS", "Q1ABC"), Rec("Tue Dec  1 11:40:00 2026", "BYE", "Q1ABC")},
         {"2026-11-30 12:00", "2026-12-01 02:00", "2026-12-01 12:00", "2026-12-01 11:00", "2026-12-01 11:30",
          "2026-12-01 11:30"}},
        // The clock: a stamp more than 24 hours from the one before waits
        // for the next stamp to tell an outlier from a step.
        {"one line years ahead inside a connection across the month's end changes no other line",
         {Rec("Mon Nov 30 23:50:00 2026", "BBS", "Q1ABC"), Rec("Fri Nov  3 10:00:00 2034", "MSGI", "Q2XYZ"),
          "noise after it", Rec("Tue Dec  1 00:10:00 2026", "BYE", "Q1ABC"),
          Rec("Tue Dec  1 00:11:00 2026", "MSGI", "Q2XYZ")},
         {"2026-11-30 23:50", "2026-11-30 23:50 (outlier)", "2026-11-30 23:50", "2026-11-30 23:50",
          "2026-12-01 00:11"}},
        {"one line years behind, the same",
         {Rec("Mon Nov 30 23:50:00 2026", "BBS", "Q1ABC"), Rec("Sat Nov  3 10:00:00 2012", "MSGI", "Q2XYZ"),
          "noise after it", Rec("Tue Dec  1 00:10:00 2026", "BYE", "Q1ABC")},
         {"2026-11-30 23:50", "2026-11-30 23:50 (outlier)", "2026-11-30 23:50", "2026-11-30 23:50"}},
        {"a BBS stamped years ahead begins its connection at the clock's time",
         {Rec("Mon Nov 30 23:50:00 2026", "MSGI", "Q1ABC"), Rec("Fri Nov  3 10:00:00 2034", "BBS", "Q2XYZ"),
          Rec("Tue Dec  1 00:05:00 2026", "BYE", "Q2XYZ")},
         {"2026-11-30 23:50", "2026-11-30 23:50 (outlier)", "2026-11-30 23:50"}},
        {"a clock set back at a restart ends the connections open then, and no later one",
         {Rec("Thu Dec  3 10:00:00 2026", "BBS", "Q1ABC"), Rec("Thu Dec  3 10:05:00 2026", "Rest", "Q1ABC"),
          Rec("Mon Nov 30 22:00:00 2026", "MSGI", "Q2XYZ"), Rec("Mon Nov 30 22:10:00 2026", "BYE", "Q1ABC"),
          Rec("Mon Nov 30 23:50:00 2026", "BBS", "Q3KLM"), Rec("Tue Dec  1 00:10:00 2026", "BYE", "Q3KLM")},
         {"2026-12-03 10:00", "2026-12-03 10:05", "2026-11-30 22:00", "2026-11-30 22:10", "2026-11-30 23:50",
          "2026-11-30 23:50"}},
        {"a clock set forward at a restart ends the connections open then, and no later one",
         {Rec("Mon Nov 30 23:50:00 2026", "BBS", "Q1ABC"), Rec("Mon Nov 30 23:55:00 2026", "Rest", "Q1ABC"),
          Rec("Fri Dec  4 08:00:00 2026", "MSGI", "Q2XYZ"), Rec("Fri Dec  4 08:05:00 2026", "BYE", "Q1ABC"),
          Rec("Fri Dec  4 23:50:00 2026", "BBS", "Q3KLM"), Rec("Sat Dec  5 00:10:00 2026", "BYE", "Q3KLM")},
         {"2026-11-30 23:50", "2026-11-30 23:55", "2026-12-04 08:00", "2026-12-04 08:05", "2026-12-04 23:50",
          "2026-12-04 23:50"}},
        {"a jump no line comes after is counted at its stamp, unconfirmed",
         {Rec("Mon Nov 30 23:50:00 2026", "BBS", "Q1ABC"), "noise", Rec("Wed Dec  2 23:51:00 2026", "BYE", "Q1ABC"),
          "noise"},
         {"2026-11-30 23:50", "2026-11-30 23:50", "2026-12-02 23:51 (unconfirmed)", "2026-12-02 23:51"}},
        {"connections of several stations at once, each up to its own BYE",
         {Rec("Mon Nov 30 23:00:00 2026", "BBS", "Q1ABC"), Rec("Mon Nov 30 23:30:00 2026", "BBS", "Q2XYZ"),
          Rec("Tue Dec  1 00:10:00 2026", "BYE", "Q1ABC"), Rec("Tue Dec  1 00:20:00 2026", "MSGI", "Q1ABC"),
          Rec("Tue Dec  1 00:30:00 2026", "MSGI", "q2xyz"), Rec("Tue Dec  1 00:40:00 2026", "BYE", "Q2XYZ")},
         {"2026-11-30 23:00", "2026-11-30 23:30", "2026-11-30 23:00", "2026-12-01 00:20", "2026-11-30 23:30",
          "2026-11-30 23:30"}},
        {"Rest and Quit are no station's records",
         {Rec("Mon Nov 30 23:00:00 2026", "BBS", "Q1ABC"), Rec("Tue Dec  1 00:30:00 2026", "Rest", "Q1ABC")},
         {"2026-11-30 23:00", "2026-12-01 00:30"}},
    };
    for (const Case& c : cases) {
        // The rule sees records one at a time and cannot look ahead, so the first stamp in the log
        // is found beforehand. In the second case "noise" and the "Xxx" line have no valid stamp,
        // and the search stops at 23:55 on the third record.
        std::optional<LineTime> first;
        for (const std::string& r : c.records)
            if (!first) first = StampOf(r);
        PeriodRule rule(first);
        std::vector<std::string> got;
        // One call may decide no record, one, or several, so the times are collected in a flat
        // list instead of being matched to the call that returned them.
        const auto add = [&](const std::vector<PeriodRule::Counted>& times) {
            for (const PeriodRule::Counted& t : times)
                got.push_back(Shown(t.time) + (t.outlier ? " (outlier)" : "") +
                              (t.unconfirmed ? " (unconfirmed)" : ""));
        };
        for (const std::string& r : c.records) add(rule.Give(r));
        // Needed for a log that ends while a jump is still undecided: without it the last records
        // would be absent from the list and the comparison would fail on length.
        add(rule.Finish());
        EXPECT_EQ(got, c.times) << c.what;
    }
}

// A jump that thousands of unstamped records follow is kept by them: the rule
// holds no more than that many while it waits.
TEST(PeriodRule, AJumpThatManyUnstampedRecordsFollowIsAStep) {
    // The bare stamp is enough here, since the rule is given a time and not a record.
    PeriodRule rule(StampOf("Mon Nov 30 23:50:00 2026"));
    std::size_t decided = rule.Give(Rec("Mon Nov 30 23:50:00 2026", "BBS", "Q1ABC")).size();
    // The jump is three days and some eight hours, beyond the 24 hours a stamp may move without
    // question, so nothing is decided yet.
    EXPECT_TRUE(rule.Give(Rec("Fri Dec  4 08:00:00 2026", "MSGI", "Q2XYZ")).empty());
    std::vector<PeriodRule::Counted> last;
    for (int i = 0; i < 5000; ++i) {
        const std::vector<PeriodRule::Counted>& times = rule.Give("noise");
        decided += times.size();
        // Most turns may decide nothing, so only batches with something in them are kept; the
        // final one ends with the time of the last noise line.
        if (!times.empty()) last = times;
    }
    // The BBS record, the jump and the 5000 noise lines make 5002. All are decided before the log
    // is finished, which is why the last check finds nothing left to hand back.
    EXPECT_EQ(decided, 5002u);
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(Shown(last.back().time), "2026-12-04 08:00");
    EXPECT_TRUE(rule.OpenNow().empty()) << "the step ends the connection open across it";
    EXPECT_TRUE(rule.Finish().empty());
}

// "Mon Nov 30 23:50:00 2026" for a time counted in seconds (SecondsOf).
std::string StampAt(std::int64_t seconds) {
    // The table starts at Thu because day 0 of the count, 1 January 1970, was a Thursday. The
    // count must not be negative, or the remainder would index before the table.
    static const char* const days[] = {"Thu", "Fri", "Sat", "Sun", "Mon", "Tue", "Wed"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const LineTime t = TimeOfSeconds(seconds);
    char text[40];
    // The day is padded with a blank, not a zero, as in "Nov  2", which keeps the stamp at 24
    // characters and the later columns in place.
    std::snprintf(text, sizeof text, "%s %s %2d %02d:%02d:%02d %04d", days[(seconds / 86400) % 7], months[t.month - 1],
                  t.day, t.hour, t.minute, t.second, t.year);
    return text;
}

// A rule asked about one period puts every record in it or out of it as the
// rule that gives every record its exact time does, over logs of connections
// across the period's bounds, lost BYEs, a clock set back and forward,
// outliers and lines without a stamp; the connections open at the end that
// have not ended are the same too.
TEST(PeriodRule, AskedAboutOnePeriodItFindsTheSameRecordsInIt) {
    // A fixed seed lets the log number in a failure message be found again on the next run.
    std::mt19937 random(7);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // Several spellings stand for one station, such as Q3KLM-2 and q3klm, so a connection may
    // begin under one and end under another. The lengths of this table and the next are repeated
    // as numbers where a record is built and must change with them.
    const char* const calls[] = {"Q1ABC", "q1abc-1", "Q2XYZ", "Q3KLM-2", "q3klm", "Q4DEF"};
    const char* const events[] = {"BBS", "BYE", "MSGI", "MSGF", "Rest"};
    // Logs begin during 28 November, so that ordinary steps carry them over the end of the month
    // and over the bounds of the periods below.
    const std::int64_t start = SecondsOf(LineTime{2026, 11, 28, 0, 0, 0});
    // A whole month on each side of the bound, a single day, and a period open at either end, so
    // that a missing bound is tried as well.
    const std::vector<Period> periods = {
        *ParseMonth("2026-11"), *ParseMonth("2026-12"), Period{Date{2026, 11, 30}, Date{2026, 11, 30}},
        Period{Date{2026, 12, 1}, std::nullopt}, Period{std::nullopt, Date{2026, 11, 29}}};
    for (int log = 0; log < 300; ++log) {
        std::vector<std::string> records;
        std::int64_t now = start + pick(86400);
        for (int i = 0; i < 200; ++i) {
            const int what = pick(100);
            if (what < 5) {
                records.push_back("noise without a stamp");
                continue;
            }
            // The record's stamp is kept apart from the running clock, so that a stamp can jump
            // while the records after it go on from the old time.
            std::int64_t at = now;
            if (what < 8)
                at = now + 86400 * (5 + pick(400));  // an outlier ahead, or a step when the next follows
            else if (what < 10)
                at = now - 86400 * (2 + pick(3));  // a step back, or an outlier
            else if (what < 15)
                at = now - pick(3600);  // set back a little
            else
                at = now + pick(what < 60 ? 900 : 4 * 3600);
            // Jumps of days, drawn as 5 to 9, stay in the clock about half the time, which makes
            // them steps; otherwise the next record returns to the old time and the jump is an
            // outlier. Smaller moves always stay.
            if (what >= 10)
                now = at;
            else if (pick(2) == 0)
                now = at;  // the clock keeps the jump
            records.push_back(Rec(StampAt(at).c_str(), events[pick(5)], calls[pick(6)]));
        }
        for (const Period& period : periods) {
            // Only the front record is looked at, so a log that opens with noise starts both rules
            // without a first time.
            const std::optional<LineTime> first = StampOf(records.front());
            PeriodRule exact(first), asked(first, period);
            std::vector<bool> in_exact, in_asked;
            // Outliers and unconfirmed stamps are left out and the highest value is kept, so a
            // clock set back does not lower it.
            std::int64_t latest = 0;  // of the stamps the exact rule kept
            const auto add = [&](std::vector<bool>& in, const std::vector<PeriodRule::Counted>& times) {
                for (const PeriodRule::Counted& t : times) {
                    // Times come back in record order, so the number of answers already stored is
                    // the index of the record this one belongs to. The limit keeps the index
                    // inside the log should a rule return too many.
                    const std::optional<LineTime> own = StampOf(records[std::min(in.size(), records.size() - 1)]);
                    if (&in == &in_exact && own && !t.outlier && !t.unconfirmed)
                        latest = std::max(latest, SecondsOf(*own));
                    // A record without a time counts as outside every period.
                    in.push_back(t.time && Contains(period, *t.time));
                }
            };
            for (const std::string& r : records) {
                add(in_exact, exact.Give(r));
                add(in_asked, asked.Give(r));
            }
            add(in_exact, exact.Finish());
            add(in_asked, asked.Finish());
            // Compared only after both rules have finished, since they need not decide a record at
            // the same call. The lists must also match in length, so a record dropped or counted
            // twice shows up.
            ASSERT_EQ(in_exact, in_asked) << "log " << log << ", period " << PeriodText(period);
            // The asked rule may hold connections past their 24 hours that the
            // exact one let go at a record of their station: no other.
            std::vector<std::uint64_t> open_exact, open_asked;
            for (const PeriodRule::Open& o : exact.OpenNow()) open_exact.push_back(o.record);
            for (const PeriodRule::Open& o : asked.OpenNow()) {
                // An extra connection must be strictly over the limit, because one of exactly 24
                // hours is still open.
                if (std::find(open_exact.begin(), open_exact.end(), o.record) != open_exact.end())
                    open_asked.push_back(o.record);
                else
                    EXPECT_GT(latest - o.start_seconds, kLongestConnectionSeconds) << "log " << log;
            }
            // Filtering removed only the extras, so this fails if the asked rule has lost a
            // connection the exact one holds, or lists them in another order.
            EXPECT_EQ(open_exact, open_asked) << "log " << log << ", period " << PeriodText(period);
        }
    }
}

TEST(Period, MonthsAndDays) {
    EXPECT_EQ(ParseMonth("2026-02"), (Period{Date{2026, 2, 1}, Date{2026, 2, 28}}));
    // 2028 is a leap year, so the month's last day comes from the calendar and not from a fixed
    // table.
    EXPECT_EQ(ParseMonth("2028-02"), (Period{Date{2028, 2, 1}, Date{2028, 2, 29}}));
    for (const char* bad : {"2026-13", "2026-00", "2026-1", "26-01", "2026/01", "2026-01-01", ""})
        EXPECT_EQ(ParseMonth(bad), std::nullopt) << bad;
    EXPECT_EQ(ParseDay("2026-12-31"), (Date{2026, 12, 31}));
    // Days the month does not have are refused, not carried into the next month, and so are a
    // one-digit day and anything after the day.
    for (const char* bad : {"2026-02-30", "2026-04-31", "2026-12-00", "2026-12-1", "2026-12-01x"})
        EXPECT_EQ(ParseDay(bad), std::nullopt) << bad;
    EXPECT_EQ(MonthText(Date{2026, 3, 1}), "2026-03");
    EXPECT_EQ(DayText(Date{2026, 3, 7}), "2026-03-07");

    const Period nov = *ParseMonth("2026-11");
    // The last day belongs to the period up to its final second; midnight after it is already
    // outside.
    EXPECT_TRUE(Contains(nov, LineTime{2026, 11, 30, 23, 59, 59}));
    EXPECT_FALSE(Contains(nov, LineTime{2026, 12, 1, 0, 0, 0}));
}

}  // namespace
}  // namespace peld
