// When the board is busy: each connection pass 2 counts, placed by its BBS
// record and its credit; the sources a batch's records came from; the views
// adding up to what the run counted.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/pass2.h"
#include "history/activity_collector.h"
#include "history/history.h"
#include "ingest/progress.h"
#include "merge/merged_activity.h"
#include "run/run_state.h"
#include "support/log_lines.h"
#include "support/scratch_dir.h"

namespace peld {
namespace {

using test::CrLfLines;
using test::PadTo;

std::string Rec(const std::string& stamp, const std::string& word, const std::string& call = "Q1ABC") {
    return PadTo(PadTo(stamp, 24) + " " + word + " " + call, 40);
}

CountedConnection Ended(const std::string& bbs, const std::string& bye, float hours, float minutes) {
    static std::string kept_bbs, kept_bye;
    kept_bbs = bbs;
    kept_bye = bye;
    CountedConnection c;
    c.station = 1;
    c.callsign = "Q1ABC";
    c.bbs = kept_bbs;
    c.bbs_line = 1;
    c.bye = kept_bye;
    c.credit = {hours, minutes};
    return c;
}

std::uint64_t Connects(const Activity& a, std::size_t k) { return a.by_weekday[k].connects; }

TEST(ActivityOfAConnection, PlacedByItsBbsRecordAndItsCredit) {
    // 2027-01-03 was a Sunday; the stamp's own weekday name is not trusted.
    const std::string sunday = "Sun Jan 03 23:59:00 2027";
    struct Case {
        const char* what;
        std::string bbs;
        bool ended;
        float hours, minutes;
        int hour;         // -1: unplaced_hour
        int weekday;      // Monday 0; -1: unplaced
        const char* day;  // "" when unplaced
        int session;      // -1: unended
        std::int64_t credited;
    };
    const std::vector<Case> cases = {
        {"a minute before midnight on a Sunday", Rec(sunday, "BBS"), true, 0, 3, 23, 6, "2027-01-03", 0, 3},
        {"the weekday name wrong", Rec("Mon Jan 03 23:59:00 2027", "BBS"), true, 0, 3, 23, 6, "2027-01-03", 0, 3},
        {"its names in capitals", Rec("SUN JAN 03 10:00:00 2027", "BBS"), true, 1, 5, 10, 6, "2027-01-03", 3, 65},
        {"no valid stamp, an hour field", Rec("Sun Jan 32 07:00:00 2027", "BBS"), true, 0, 20, 7, -1, "", 2, 20},
        {"no stamp at all", Rec("line noise -- :: garbage", "BBS"), true, 0, 1, -1, -1, "", 0, 1},
        {"never ended", Rec(sunday, "BBS"), false, 0, 0, 23, 6, "2027-01-03", -1, 0},
        {"4 minutes", Rec(sunday, "BBS"), true, 0, 4, 23, 6, "2027-01-03", 0, 4},
        {"5 minutes", Rec(sunday, "BBS"), true, 0, 5, 23, 6, "2027-01-03", 1, 5},
        {"14 minutes", Rec(sunday, "BBS"), true, 0, 14, 23, 6, "2027-01-03", 1, 14},
        {"15 minutes", Rec(sunday, "BBS"), true, 0, 15, 23, 6, "2027-01-03", 2, 15},
        {"59 minutes", Rec(sunday, "BBS"), true, 1, -1, 23, 6, "2027-01-03", 2, 59},
        {"60 minutes", Rec(sunday, "BBS"), true, 1, 0, 23, 6, "2027-01-03", 3, 60},
        {"179 minutes", Rec(sunday, "BBS"), true, 0, 179, 23, 6, "2027-01-03", 3, 179},
        {"180 minutes", Rec(sunday, "BBS"), true, 3, 0, 23, 6, "2027-01-03", 4, 180},
        {"a negative credit", Rec(sunday, "BBS"), true, 0, -30, 23, 6, "2027-01-03", 0, -30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Activity a;
        CountedConnection counted = Ended(c.bbs, Rec(sunday, "BYE"), c.hours, c.minutes);
        if (!c.ended) counted.bye.reset();
        AddConnection(a, counted);

        Activity want;
        if (c.hour >= 0)
            want.by_hour[static_cast<std::size_t>(c.hour)] = {1, c.credited};
        else
            want.unplaced_hour = {1, c.credited};
        if (c.weekday >= 0) {
            want.by_weekday[static_cast<std::size_t>(c.weekday)] = {1, c.credited};
            want.by_day[c.day] = {1, c.credited};
        } else {
            want.unplaced = {1, c.credited};
        }
        if (c.session >= 0)
            want.sessions[static_cast<std::size_t>(c.session)] = 1;
        else
            want.unended = 1;
        EXPECT_EQ(a, want);
    }
}

// Pass 2 over temp logs, told to a collector: every view adds up to the
// connects and the connect time the run counted.
TEST(ActivityCollector, TheViewsAddUpToWhatPassTwoCounted) {
    test::ScratchDir dir;
    RunState state;
    const auto station = [&](const std::string& call, const std::vector<std::string>& lines) {
        state.stations.stations.push_back(Station{call, {}});
        test::WriteFile(call, CrLfLines(lines));
    };
    station("Q1ABC", {Rec("Sun Jan 03 23:59:00 2027", "BBS"), Rec("Mon Jan 04 00:19:00 2027", "BYE"),
                      Rec("Mon Jan 04 09:00:00 2027", "BBS"), Rec("Mon Jan 04 09:00:00 2027", "BBS"),
                      Rec("Mon Jan 04 12:10:00 2027", "BYE")});
    station("Q2XY", {Rec("Tue Jan 05 08:00:00 2027", "BBS", "Q2XY"), Rec("garbage", "BBS", "Q2XY")});
    // No valid stamp, its hour fields the run still reads; hour 25 is no
    // hour of the day.
    station("Q3NO", {Rec("Tue Jan 32 07:00:00 2027", "BBS", "Q3NO"), Rec("Tue Jan 32 07:30:00 2027", "BYE", "Q3NO"),
                     Rec("Wed Jan 06 25:10:00 2027", "BBS", "Q3NO"), Rec("Wed Jan 06 25:50:00 2027", "BYE", "Q3NO")});
    NullProgress quiet;
    ActivityCollector collector(quiet, 1);
    state.connections = &collector;
    AnalyzeStations(Pass2Of(state));

    const Activity& a = collector.activities().at(0);
    const Counters& totals = state.stations.totals;
    std::uint64_t by_hour = a.unplaced_hour.connects, by_weekday = a.unplaced.connects, by_day = a.unplaced.connects,
                  sessions = a.unended;
    std::int64_t minutes_by_hour = a.unplaced_hour.minutes, minutes_by_weekday = a.unplaced.minutes,
                 minutes_by_day = a.unplaced.minutes;
    for (const ActivityCell& cell : a.by_hour) by_hour += cell.connects, minutes_by_hour += cell.minutes;
    for (std::size_t k = 0; k < 7; ++k) by_weekday += Connects(a, k), minutes_by_weekday += a.by_weekday[k].minutes;
    for (const auto& [day, cell] : a.by_day) by_day += cell.connects, minutes_by_day += cell.minutes;
    for (std::uint64_t n : a.sessions) sessions += n;
    const auto connects = static_cast<std::uint64_t>(totals[kConn]);
    EXPECT_EQ(connects, 5u);
    for (std::uint64_t sum : {by_hour, by_weekday, by_day, sessions}) EXPECT_EQ(sum, connects);
    const auto minutes = static_cast<std::int64_t>(60 * totals[kHrs] + totals[kMns]);
    EXPECT_EQ(minutes, 20 + 190 + 30 + 40);
    for (std::int64_t sum : {minutes_by_hour, minutes_by_weekday, minutes_by_day}) EXPECT_EQ(sum, minutes);
    EXPECT_EQ(a.unplaced, (ActivityCell{2, 70}));
    EXPECT_EQ(a.unplaced_hour, (ActivityCell{1, 40}));
    EXPECT_EQ(a.by_hour[23], (ActivityCell{1, 20}));
    EXPECT_EQ(a.by_weekday[6], (ActivityCell{1, 20}));  // Sunday
    EXPECT_EQ(a.unended, 1u);                           // Q2XY's never ended
    EXPECT_EQ(a.sessions, (std::array<std::uint64_t, 5>{0, 0, 3, 0, 1}));
}

// The records pass 1 reads say which source a station's temp-log line came
// from: a run of logs one after another, or one log of a period's lines.
TEST(ActivityCollector, AConnectionBelongsToTheSourceOfItsBbsRecord) {
    const std::string bbs = Rec("Mon Jan 04 09:00:00 2027", "BBS"), bye = Rec("Mon Jan 04 09:10:00 2027", "BYE");
    const std::string other = Rec("Mon Jan 04 09:00:00 2027", "BBS", "Q2XY");
    const std::string restart = Rec("Mon Jan 04 09:05:00 2027", "Rest", "");
    // Q1ABC's temp log: lines 1-2 of the first source, 3-4 of the second.
    const std::vector<std::vector<std::string>> logs = {{bbs, other, restart, bye}, {bbs, "short", bye}};
    NullProgress quiet;
    ActivityCollector by_logs(quiet, 2);
    ActivityCollector by_period(quiet, 2, {4, 3});
    for (ActivityCollector* c : {&by_logs, &by_period}) {
        for (const std::vector<std::string>& log : logs) {
            if (c == &by_logs || &log == &logs.front()) c->ReadingLog("L");
            for (const std::string& record : log) {
                c->LogRecordRead(record);
                // As pass 1 tells it: Q1ABC is station 1, Q2XY station 2.
                if (record == bbs || record == bye) c->StationRecord(1);
                if (record == other) c->StationRecord(2);
            }
        }
        for (std::uint64_t line : {1u, 3u}) {
            CountedConnection counted = Ended(bbs, bye, 0, 10);
            counted.bbs_line = line;
            c->Counted(counted);
        }
        CountedConnection q2 = Ended(other, bye, 0, 1);
        q2.station = 2;
        q2.callsign = "Q2XY";
        c->Counted(q2);
        ASSERT_EQ(c->activities().size(), 2u);
        EXPECT_EQ(c->activities()[0].by_hour[9], (ActivityCell{2, 11}));
        EXPECT_EQ(c->activities()[1].by_hour[9], (ActivityCell{1, 10}));
    }
}

// Days held a month to a block: they come back in date order across months
// and years, a day of a month that has others is found only when it was
// given, a day given an empty cell is still a day, and a sum keeps the days
// of both sides.
TEST(DayCells, InDateOrderFoundAsGivenAndSummedDayByDay) {
    DayCells days;
    days[Date{2027, 1, 31}] = {1, 10};
    days["2026-12-01"] = {2, 20};
    days[Date{2026, 12, 31}] = {};
    days[Date{2027, 1, 1}] = {3, 30};
    std::vector<std::string> order;
    for (const auto& [day, cell] : days) order.push_back(DayText(day) + "=" + std::to_string(cell.connects));
    EXPECT_EQ(order, (std::vector<std::string>{"2026-12-01=2", "2026-12-31=0", "2027-01-01=3", "2027-01-31=1"}));
    EXPECT_EQ(days.size(), 4u);
    EXPECT_EQ(days.Find(Date{2026, 12, 2}), nullptr);
    EXPECT_EQ(days.Find(Date{2027, 2, 1}), nullptr);
    ASSERT_NE(days.Find(Date{2026, 12, 31}), nullptr);
    EXPECT_THROW(days["2026-02-30"], std::invalid_argument);

    DayCells more;
    more[Date{2026, 12, 1}] = {1, 5};
    more[Date{2026, 12, 2}] = {4, 40};
    days.Add(more);
    ASSERT_NE(days.Find(Date{2026, 12, 1}), nullptr);
    EXPECT_EQ(*days.Find(Date{2026, 12, 1}), (ActivityCell{3, 25}));
    ASSERT_NE(days.Find(Date{2026, 12, 2}), nullptr);
    EXPECT_EQ(*days.Find(Date{2026, 12, 2}), (ActivityCell{4, 40}));
    EXPECT_EQ(days.size(), 5u);
    DayCells same = days;
    EXPECT_EQ(same, days);
    same[Date{2028, 6, 15}];
    EXPECT_NE(same, days);
}

TEST(MergedActivity, SumsTheFilesThatHaveOneAndNamesTheOthers) {
    Source log;
    log.activity = Activity{};
    log.activity->by_hour[3] = {2, 30};
    History with{"A.RPT", "", {log, log}};
    Source old_log;  // a history written before activity was kept
    History without{"B.RPT", "", {log, old_log}};
    MergedActivity merged;
    AddFileActivity(merged, "A.RPT", &with);
    AddFileActivity(merged, "B.RPT", &without);
    AddFileActivity(merged, "C.RPT", nullptr);
    AddFileActivity(merged, "D.RPT", &with);
    EXPECT_TRUE(merged.Any());
    EXPECT_EQ(merged.files_with, 2u);
    EXPECT_EQ(merged.activity.by_hour[3], (ActivityCell{8, 120}));
    EXPECT_EQ(merged.without, (std::vector<std::string>{"B.RPT", "C.RPT"}));
}

}  // namespace
}  // namespace peld
