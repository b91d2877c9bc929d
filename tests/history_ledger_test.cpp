// The ledger's decisions over logs as their one reading describes them:
// counted twice by content (not by time), time order, the start of a period
// covered, a period not ended yet, and clocks that jump.
#include "history/ledger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scratch_dir.h"

namespace peld {
namespace {

// A stamped record of a log: "Mon Nov 02 10:00:00 2026 BBS  Q1ABC ...".
std::string At(const std::string& stamp, const std::string& rest) { return stamp + " " + rest; }

// The facts of a log of these records.
LogFacts Log(const std::string& name, const std::vector<std::string>& records) {
    LogFactsBuilder builder(name);
    for (const std::string& r : records) builder.Record(r, StampOf(r));
    return builder.Take();
}

// Records numbered from `first`, one a minute from 10:00 on the given day of
// November 2026 (a Sunday the 1st).
std::vector<std::string> Minutes(int day, int first, int count) {
    static const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::vector<std::string> records;
    // The number i sets both the minute and the message number, so Minutes(3, 10, 5) gives 10:10
    // to 10:14 with messages 10 to 14. Keep first + count at 840 or less: i = 839 is 23:59, and
    // 840 would print the hour 24.
    for (int i = first; i < first + count; ++i) {
        char stamp[64];
        // Day 1 takes index 0, Sunday, and day 20 takes 19 % 7 = 5, Friday. The weekday has to fit
        // the date, since a stamp with a wrong one is not taken as a stamp.
        std::snprintf(stamp, sizeof stamp, "%s Nov %02d %02d:%02d:00 2026", kDays[(day - 1) % 7], day, 10 + i / 60,
                      i % 60);
        // The text after the stamp depends on i alone, not on the day, so Minutes(2, 0, 50) and
        // Minutes(3, 0, 50) differ in nothing but their stamps.
        records.push_back(At(stamp, "MSGI Q1ABC     : " + std::to_string(i) + "  TN Q2XY"));
    }
    return records;
}

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A copy is found by a run of equal whole lines, stamp included. Equal texts on different days do
// not match, nor do equal times with different texts. One or two equal lines are too few for a
// run, while the five of the rotated piece are enough.
TEST(Ledger, CountedTwiceByTheLinesTheLogsShareNotByTheirTime) {
    const std::vector<std::string> october = Minutes(2, 0, 50);
    const std::vector<std::string> grown = Join(october, Minutes(3, 0, 50));
    struct Case {
        const char* what;
        std::vector<LogFacts> logs;
        bool shared;
        std::uint64_t later_line = 0, earlier_line = 0;
    } cases[] = {
        {"the same log twice", {Log("A.LOG", october), Log("A.LOG", october)}, true, 1, 1},
        {"an old copy beside the grown log", {Log("OLD.LOG", october), Log("VORN.LOG", grown)}, true, 1, 1},
        {"the grown log before its old copy", {Log("VORN.LOG", grown), Log("OLD.LOG", october)}, true, 1, 1},
        {"a rotated piece given again inside the whole",
         {Log("VORN.LOG", grown), Log("PIECE.LOG", Minutes(3, 10, 5))},
         true,
         1,
         61},
        {"rotated pieces that follow each other", {Log("A.LOG.1", october), Log("A.LOG", Minutes(3, 0, 50))}, false},
        {"one line written again across the rotation",
         {Log("A.LOG.1", october), Log("A.LOG", Join({october.back()}, Minutes(3, 0, 50)))},
         false},
        {"two boards' logs of the same days",
         {Log("NORTH.LOG", october), Log("SOUTH.LOG",
                                         [] {
                                             std::vector<std::string> south = Minutes(2, 0, 50);
                                             // The stamps and message numbers stay equal to the
                                             // north log's, and the added word alone makes each
                                             // line differ. Two logs of the same hours must not be
                                             // taken for copies.
                                             for (std::string& r : south) r += " south";
                                             return south;
                                         }())},
         false},
        {"a clock set back at the rotation",
         {Log("A.LOG.1", Minutes(2, 0, 50)), Log("A.LOG",
                                                 [] {
                                                     // Minutes 45 to 49 are in both logs, with the same
                                                     // stamps and numbers, as when a clock goes back and
                                                     // the time is lived through twice. The suffix makes
                                                     // them different lines, so the overlap in time must
                                                     // not count as sharing.
                                                     std::vector<std::string> after = Minutes(2, 45, 50);
                                                     for (std::string& r : after) r += " after the restart";
                                                     return after;
                                                 }())},
         false},
        {"logs too short to share a run", {Log("A.LOG", Minutes(2, 0, 2)), Log("B.LOG", Minutes(2, 0, 2))}, false},
    };
    for (const Case& c : cases) {
        const std::optional<SharedLines> shared = FindSharedLines(c.logs);
        EXPECT_EQ(shared.has_value(), c.shared) << c.what;
        // A wrong answer has already been recorded by the check above. Going on here would read an
        // empty result, or compare line numbers for a case that names none.
        if (!shared || !c.shared) continue;
        // The later log is the second in the order given, whichever of the two is longer or older.
        // That is why the grown log and its old copy give index 1 both ways round.
        EXPECT_EQ(shared->later, 1u) << c.what;
        EXPECT_EQ(shared->later_line, c.later_line) << c.what;
        EXPECT_EQ(shared->earlier_line, c.earlier_line) << c.what;
    }
    const std::vector<LogFacts> logs = {Log("OLD.LOG", october), Log("VORN.LOG", grown)};
    EXPECT_EQ(SharedLinesText(*FindSharedLines(logs), logs),
              "VORN.LOG and OLD.LOG hold the same lines, from line 1 of VORN.LOG and line 1 of OLD.LOG: they would "
              "be counted twice (one is a copy of the other, or a part of it)");
}

// The order is a list of indexes into the logs as given. VORN.LOG.1 and OTHER.LOG both begin on
// the 11th, so 3 stays before 4, and the log without a stamp has no time to sort by and goes last.
TEST(Ledger, LogsAreTakenInTimeOrderByTheirFirstStampTiesAsGiven) {
    const std::vector<LogFacts> logs = {
        Log("VORN.LOG", Minutes(20, 0, 3)),
        Log("VORN.LOG.2", Minutes(2, 0, 3)),
        Log("NOSTAMP.LOG", {"no stamp on this line at all, none at all"}),
        Log("VORN.LOG.1", Minutes(11, 0, 3)),
        Log("OTHER.LOG", Minutes(11, 0, 3)),
    };
    EXPECT_EQ(TimeOrder(logs), (std::vector<std::size_t>{1, 3, 4, 0, 2}));
    // The newest log is named first here, as a plain file listing would have it, so the time order
    // is 1, 0. The text must give the stamps that prove it and the names in the order to use.
    const std::vector<LogFacts> rotated = {Log("VORN.LOG", Minutes(20, 0, 3)), Log("VORN.LOG.1", Minutes(2, 0, 3))};
    EXPECT_EQ(OutOfOrderText(rotated, TimeOrder(rotated)),
              "the logs are not named in time order: VORN.LOG.1 begins at line 1 (Mon Nov 02 10:00:00 2026), before "
              "VORN.LOG at line 1 (Fri Nov 20 10:00:00 2026); in time order: VORN.LOG.1 VORN.LOG");
}

TEST(Ledger, APeriodIsCoveredWhenTheLogsReachBackToItsStart) {
    const Period november = *ParseMonth("2026-11");
    const LogFacts october_too = Log("VORN.LOG.1", {At("Sat Oct 31 23:00:00 2026", "BBS  Q1ABC   connected")});
    const LogFacts from_the_2nd = Log("VORN.LOG", Minutes(2, 0, 3));
    const LogFacts at_midnight = Log("VORN.LOG", {At("Sun Nov 01 00:00:00 2026", "BBS  Q1ABC   connected")});
    // An empty result means the start is covered. One line from before the period is enough, here
    // an hour before midnight on October 31, even though the next one is not until the 2nd.
    EXPECT_FALSE(UncoveredStart(november, {october_too, from_the_2nd}));
    // The start belongs to the period, so a first line at exactly 00:00:00 on the 1st covers it.
    EXPECT_FALSE(UncoveredStart(november, {at_midnight}));
    // A period without a start has nothing to reach back to, so no log can fall short of it.
    EXPECT_FALSE(UncoveredStart(Period{std::nullopt, ParseDay("2026-11-30")}, {from_the_2nd}));
    const std::optional<StampedLine> start = UncoveredStart(november, {from_the_2nd});
    ASSERT_TRUE(start);
    EXPECT_EQ(start->line, 1u);
    EXPECT_EQ(UncoveredText(november, *start, "VORN.LOG"),
              "the logs do not reach back to the start of the period (2026-11-01): their earliest line is line 1 "
              "(Mon Nov 02 10:00:00 2026) of VORN.LOG, so the lines before it are in an older log: give it too, or "
              "--partial to count from there");
}

TEST(Ledger, APeriodHasNotEndedWhileItsLastLinesMayStillCome) {
    const Period november = *ParseMonth("2026-11");
    const LogFacts to_the_30th = Log("VORN.LOG", {At("Mon Nov 30 23:50:00 2026", "BBS  Q1ABC   connected")});
    const LogFacts into_december = Log("VORN.LOG", {At("Mon Nov 30 23:50:00 2026", "BBS  Q1ABC   connected"),
                                                    At("Tue Dec 01 00:10:00 2026", "MSGI Q2XY    : 1  TN Q1ABC")});
    const LogFacts next_day = Log("VORN.LOG", {At("Mon Nov 30 23:50:00 2026", "BBS  Q1ABC   connected"),
                                               At("Wed Dec 02 00:10:00 2026", "MSGI Q2XY    : 1  TN Q1ABC")});
    // The connection begins at 23:50 on November 30, so its 24 hours run to 23:50 on December 1.
    // The last 0 is the index of its log in the list of facts, from which the text takes the name
    // VORN.LOG.
    const OpenConnection open{"Q1ABC", StampedLine{1, *StampOf("Mon Nov 30 23:50:00 2026"), "Mon Nov 30 23:50:00 2026"},
                              0};
    const OpenConnection december_open{
        "Q2XY", StampedLine{2, *StampOf("Tue Dec 01 00:10:00 2026"), "Tue Dec 01 00:10:00 2026"}, 0};

    // With no connection open, the wait is for a line from after the period. The last one here is
    // ten minutes short of midnight, so more November lines may follow and the earliest time to
    // try again is the period's end.
    std::optional<Unended> unended = PeriodUnended(november, {to_the_30th}, {});
    ASSERT_TRUE(unended);
    EXPECT_FALSE(unended->open);
    EXPECT_EQ(UnendedText(november, *unended, {to_the_30th}),
              "the period has not ended in the logs yet: they hold no line after 2026-11-30; it can be done after "
              "2026-12-01 00:00:00");

    // The line of 00:10 on December 1 shows that November is past, but the open connection still
    // holds the period back. Its closing line would count for November, and 00:10 is well short of
    // 23:50, when its 24 hours end.
    unended = PeriodUnended(november, {into_december}, {open});
    ASSERT_TRUE(unended);
    ASSERT_TRUE(unended->open);
    EXPECT_EQ(UnendedText(november, *unended, {into_december}),
              "the period has not ended in the logs yet: the connection of Q1ABC begun at line 1 (Mon Nov 30 "
              "23:50:00 2026) of VORN.LOG is still open and may end with a line that belongs to the period; it can "
              "be done after 2026-12-01 23:50:00");

    EXPECT_FALSE(PeriodUnended(november, {into_december}, {}));
    EXPECT_FALSE(PeriodUnended(november, {into_december}, {december_open})) << "begun after the period";
    // The log's last line is at 00:10 on December 2, twenty minutes past the connection's 24
    // hours. A closing line that has not come by then is no longer waited for, or one lost line
    // would hold the month open for good.
    EXPECT_FALSE(PeriodUnended(november, {next_day}, {open})) << "its 24 hours are over";
    // A period without an end has no last lines to wait for, so it is not held back even when the
    // log stops inside November.
    EXPECT_FALSE(PeriodUnended(Period{ParseDay("2026-11-01"), std::nullopt}, {to_the_30th}, {}));
}

TEST(Ledger, TheClockIsWarnedOfWhereItMovesCounting) {
    const std::string before = At("Mon Nov 02 10:00:00 2026", "BBS  Q1ABC");
    const std::string ahead = At("Fri Nov 02 12:00:00 2029", "MSGI Q2XY");
    const std::string start_kept = At("Mon Nov 16 10:01:00 2026", "MSGI Q3KLM    : 1201  PN ALL ........\r\n");
    const std::string behind = At("Wed Nov 02 12:00:00 2016", "MSGI Q2XY");
    const std::string after = At("Mon Nov 02 10:05:00 2026", "BYE  Q1ABC");
    const std::string set_back = At("Sat Oct 31 08:00:00 2026", "MSGI Q2XY");
    const std::string quiet = At("Thu Nov 05 09:00:00 2026", "MSGI Q2XY");
    const std::string later = At("Thu Nov 05 09:05:00 2026", "MSGI Q2XY");
    const struct {
        const char* what;
        std::vector<std::string> records;
        std::vector<std::string> warnings;
    } cases[] = {
        {"one line years ahead: when the next line comes back",
         {before, "an unstamped line", ahead, "another", after},
         {"the clock jumps ahead by more than 24 hours at line 3 (Fri Nov 02 12:00:00 2029), from line 1 (Mon Nov 02 "
          "10:00:00 2026), and back at line 5 (Mon Nov 02 10:05:00 2026): one line stamped ahead, counted with the "
          "lines around it"}},
        {"one line years behind: at once, and not again on the way back",
         {before, behind, after},
         {"the clock jumps back by more than 24 hours at line 2 (Wed Nov 02 12:00:00 2016), from line 1 (Mon Nov 02 "
          "10:00:00 2026)"}},
        {"a clock set back at a restart, kept",
         {before, At("Mon Nov 02 10:01:00 2026", "Rest  system restarted"), set_back, after},
         {"the clock jumps back by more than 24 hours at line 3 (Sat Oct 31 08:00:00 2026), from line 2 (Mon Nov 02 "
          "10:01:00 2026)"}},
        {"a clock set back a few minutes", {before, after, At("Mon Nov 02 10:02:00 2026", "MSGI Q2XY")}, {}},
        {"a quiet board, or a clock set forward: kept by the next lines", {before, quiet, later}, {}},
        {"a jump ahead at the last line", {before, quiet}, {}},
        {"a jump ahead, then back further than the line before",
         {before, quiet, set_back, set_back},
         {"the clock jumps back by more than 24 hours at line 3 (Sat Oct 31 08:00:00 2026), from line 2 (Thu Nov 05 "
          "09:00:00 2026)"}},
    };
    for (const auto& c : cases) {
        // The watch carries the last stamps from one record to the next, so each case needs a new
        // one, or the end of one case would look like a jump at the start of the next.
        ClockWatch watch;
        std::vector<std::string> got;
        for (std::size_t i = 0; i < c.records.size(); ++i)
            if (auto jump = watch.Record(i + 1, c.records[i], StampOf(c.records[i])))
                got.push_back(ClockJumpText(*jump));
        EXPECT_EQ(got, c.warnings) << c.what;
    }
}

// A period of logs named in any order is copied out of them in time order,
// with what the ledger needs of each: their facts (in that order), and the
// connections open at the end by their log and record.
TEST(Ledger, APeriodIsCopiedFromTheLogsInTimeOrderWithTheirFacts) {
    test::ScratchDir dir;
    const std::string old_lines = At("Sun Nov 29 10:00:00 2026", "BBS Q1ABC     connected on port 1 .....\r\n") +
                                  At("Sun Nov 29 10:05:00 2026", "BYE Q1ABC     disconnected ..........\r\n") +
                                  At("Mon Nov 30 23:50:00 2026", "BBS Q2XY      connected on port 2 .....\r\n");
    const std::string new_lines = At("Tue Dec 01 00:05:00 2026", "MSGI Q3KLM    : 1205  PN ALL ........\r\n") +
                                  At("Tue Dec 01 00:15:00 2026", "MSGI Q3KLM    : 1206  PN ALL ........\r\n");
    test::WriteFile("VORN.LOG.1", old_lines);
    test::WriteFile("VORN.LOG", new_lines);
    const Period november = *ParseMonth("2026-11");
    // Both orders of naming must give the same result, so a caller's order on the command line
    // cannot change what is counted.
    for (const std::vector<std::string>& named :
         {std::vector<std::string>{"VORN.LOG.1", "VORN.LOG"}, std::vector<std::string>{"VORN.LOG", "VORN.LOG.1"}}) {
        const std::string what = named.front() + " named first";
        // Collects the log index of each record copied. It is the place in time order, not in the
        // names given: the records of VORN.LOG.1 report 0 even when it was named second.
        std::vector<std::size_t> taken_from;
        const PeriodInTimeOrder p = CopyPeriodInTimeOrder(named, november, dir.path().string(),
                                                          [&](const TimedRecord& r) { taken_from.push_back(r.log); });
        ASSERT_TRUE(p.log.error.empty()) << p.log.error;
        EXPECT_EQ(p.names, (std::vector<std::string>{"VORN.LOG.1", "VORN.LOG"})) << what;
        // The order leads from a place in time order back to the names as given: order[0] is 1
        // when VORN.LOG was named first.
        EXPECT_EQ(named[p.order[0]], "VORN.LOG.1") << what;
        EXPECT_EQ(test::ReadFile(p.log.name), old_lines) << what;
        EXPECT_EQ(taken_from, (std::vector<std::size_t>{0, 0, 0})) << what;
        ASSERT_EQ(p.facts.size(), 2u);
        EXPECT_EQ(p.facts[0].name, "VORN.LOG.1");
        EXPECT_EQ(p.facts[0].lines.size(), 3u);
        // The facts cover the whole log, not just the part copied. Nothing of this log belongs to
        // November, yet its last stamp is needed to tell how far past the month the logs go.
        EXPECT_EQ(p.facts[1].latest, StampOf("Tue Dec 01 00:15:00 2026"));
        // Q2XY's BYE has not come: the month is not over until its 24 hours are.
        ASSERT_EQ(p.open.size(), 1u) << what;
        EXPECT_EQ(p.open[0].station, "Q2XY");
        EXPECT_EQ(p.open[0].log, 0u);
        EXPECT_EQ(p.open[0].start.line, 3u);
        // The latest line, 00:15 on December 1, is past the month but before 23:50, when Q2XY's 24
        // hours are over, so the month still waits.
        const std::optional<Unended> unended = PeriodUnended(november, p.facts, p.open);
        ASSERT_TRUE(unended) << what;
        EXPECT_EQ(UnendedText(november, *unended, p.facts),
                  "the period has not ended in the logs yet: the connection of Q2XY begun at line 3 (2026-11-30 "
                  "23:50:00) of VORN.LOG.1 is still open and may end with a line that belongs to the period; it can "
                  "be done after 2026-12-01 23:50:00");
        // The earliest line is from November 29, inside the month, so its start is not covered.
        // The line alone does not say which log it is in, so LogOfEarliest finds the name from the
        // facts.
        const std::optional<StampedLine> start = UncoveredStart(november, p.facts);
        ASSERT_TRUE(start);
        EXPECT_EQ(LogOfEarliest(p.facts, *start), "VORN.LOG.1");
    }
    // A log that cannot be read is the error, before anything is copied.
    const PeriodInTimeOrder none = CopyPeriodInTimeOrder({"VORN.LOG", "NONE.LOG"}, november, dir.path().string());
    EXPECT_NE(none.log.error.find("NONE.LOG"), std::string::npos) << none.log.error;
}

// Whether November can be done, and where the logs begin, go by the stamps
// the clock rule keeps: a line stamped years ahead or behind neither ends an
// open connection nor covers the month's start, and a jump at the end of a
// growing log waits for the next line.
TEST(Ledger, APeriodsEndAndStartGoByTheStampsTheClockKeeps) {
    test::ScratchDir dir;
    const std::string bbs = At("Mon Nov 30 23:50:00 2026", "BBS Q2XY      connected on port 2 ......\r\n");
    const std::string ahead = At("Tue Mar 04 05:06:07 2031", "MSGI Q2XY     : 1205  PN ALL ........\r\n");
    const std::string after = At("Tue Dec 01 00:05:00 2026", "MSGI Q3KLM    : 1206  PN ALL ........\r\n");
    // This is more than 24 hours after the line of 00:05 on December 1, so it is a jump ahead, and
    // it is also one minute past the end of Q2XY's 24 hours. Whether the month is over therefore
    // hangs on whether the jump is kept.
    const std::string two_days = At("Wed Dec 02 23:51:00 2026", "MSGI Q3KLM    : 1207  PN ALL ........\r\n");
    // One minute after the jump, this line goes on from the new time and so confirms it. Without
    // it the last stamp to go by is 00:05 on December 1, and the connection is still waited for.
    const std::string kept = At("Wed Dec 02 23:52:00 2026", "MSGI Q3KLM    : 1208  PN ALL ........\r\n");
    const std::string start = At("Mon Nov 16 10:00:00 2026", "MSGI Q3KLM    : 1201  PN ALL ........\r\n");
    const std::string start_kept = At("Mon Nov 16 10:01:00 2026", "MSGI Q3KLM    : 1201  PN ALL ........\r\n");
    const std::string behind = At("Sat Nov 03 10:00:00 2012", "MSGI Q3KLM    : 1202  PN ALL ........\r\n");
    const struct {
        const char* what;
        std::string log;
        const char* unended;  // what UnendedText says of it, "" none
    } cases[] = {
        {"a connection still open", start + bbs + after, "connection of Q2XY"},
        {"a line years ahead at the end", start + bbs + ahead, "connection of Q2XY"},
        {"a line years ahead inside", start + bbs + ahead + after, "connection of Q2XY"},
        {"a jump ahead at the end, which the next line may still set aside", start + bbs + after + two_days,
         "connection of Q2XY"},
        {"the same jump kept: the 24 hours are over", start + bbs + after + two_days + kept, ""},
        {"a jump at the end shows a line after the month all the same (a board quiet for days)",
         start + bbs.substr(0, 26) + "MSGI Q2XY ....\r\n" + ahead, ""},
        {"a line years behind among them", start + behind + start_kept + bbs + after + two_days + kept, ""},
    };
    const Period november = *ParseMonth("2026-11");
    for (const auto& c : cases) {
        test::WriteFile("VORN.LOG", c.log);
        const PeriodInTimeOrder p = CopyPeriodInTimeOrder({"VORN.LOG"}, november, dir.path().string());
        ASSERT_TRUE(p.log.error.empty()) << p.log.error;
        const std::optional<Unended> unended = PeriodUnended(november, p.facts, p.open);
        const std::string said = unended ? UnendedText(november, *unended, p.facts) : "";
        // Every string contains the empty one, so this check cannot fail for the cases that expect
        // no text. The next check decides those, by asking that the text be empty exactly when
        // none is expected.
        EXPECT_NE(said.find(c.unended), std::string::npos) << c.what << ": " << said;
        EXPECT_EQ(said.empty(), *c.unended == '\0') << c.what << ": " << said;
        // The logs begin on the 16th, inside November, whatever a line says.
        const std::optional<StampedLine> uncovered = UncoveredStart(november, p.facts);
        ASSERT_TRUE(uncovered) << c.what;
        // This holds for the case with the line of 2012 as well: taken as the earliest, that line
        // would make the start of November look covered.
        EXPECT_EQ(uncovered->stamp, "Mon Nov 16 10:00:00 2026") << c.what;
    }
}

TEST(Ledger, TimeOfSecondsIsTheInverseOfSecondsOf) {
    for (const char* stamp : {"Thu Jan 01 00:00:00 1970", "Mon Feb 29 23:59:59 2016", "Wed Dec 31 12:00:00 1969",
                              "Fri Dec 31 23:59:59 9999", "Sat Jan 01 00:00:00 2000"}) {
        const std::optional<LineTime> t = StampOf(stamp);
        if (!t) continue;  // a weekday that is not that date's is no stamp
        // Goes from a stamp to seconds and back, through a leap day, a time before 1970 and the
        // last second of a four-digit year.
        EXPECT_EQ(TimeOfSeconds(SecondsOf(*t)), *t) << stamp;
    }
    // The other way round, from seconds to a time and back. The value -1 needs a division into
    // days that rounds down: one that cuts towards zero would give day 0 with a negative time of
    // day.
    for (std::int64_t s : {0LL, 86399LL, -1LL, 951782400LL, 253402300799LL})
        EXPECT_EQ(SecondsOf(TimeOfSeconds(s)), s) << s;
}

}  // namespace
}  // namespace peld
