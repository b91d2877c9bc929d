/*
 * Runs AnalyzeStations over temp logs built line by line and compares the counters, the reader
 * state left behind and the screen rows with expected values. The record builders put the event
 * word, REJ, the colon and the message type at chosen columns, because the counts depend on those
 * positions. A test first fills the station table and writes the temp logs, may preset state as
 * earlier work would leave it, and then starts the analysis. The current record, duplicate count
 * and user connects run on from station to station, so station order matters.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "analysis/pass2.h"
#include "dialog/error_stop.h"
#include "errors/failure.h"
#include "run/run_state.h"
#include "support/failure_of.h"
#include "support/log_lines.h"
#include "support/test_run.h"

namespace peld {
namespace {

using test::Row;
using test::ScratchDir;
using test::WriteFile;

using test::CrLfLines;
using test::PadTo;

// The time stamp of a log line, so the event word starts at column 26.
std::string Stamp(int day, int hour, int minute) { return test::Stamp(day, hour, minute, "Jan", 1990); }

// A four-letter word fills columns 26 to 29, so `rest` begins at column 30. "BBS " and "BYE "
// bring their own blank for column 29.
std::string Rec(int day, int hour, int minute, const std::string& word, const std::string& rest = " Q1ABC") {
    return PadTo(Stamp(day, hour, minute) + word + rest, 40);
}

// A message record whose first colon stands at `colon`, its type 8 columns on.
std::string Msg(const std::string& word, const std::string& type, std::size_t colon = 40,
                const std::string& tail = "") {
    // Padding to colon - 1 puts the colon exactly at column `colon`. Stamp, a four-letter word and
    // the callsign already take 35 columns, so `colon` must be at least 36. With the default 40
    // the type stands at columns 48 and 49.
    std::string r = PadTo(Stamp(5, 10, 20) + word + " Q1ABC", colon - 1) + ':';
    r = PadTo(r, colon + 7) + type + tail;
    return r;
}

// The stamp is fixed, so two calls with the same tag give equal lines, and the second in a row is
// a duplicate. A different tag keeps them apart.
std::string Fwd(const std::string& tag = "") { return Rec(5, 10, 20, "MSGF", " Q1ABC > Q2XYZ " + tag); }
// Three blanks after MSGF fill columns 30 to 32 and put REJ at 33 to 35, where the record counts
// as kRejs instead of kFwd.
std::string Rej(const std::string& tag = "") { return Rec(5, 10, 20, "MSGF", "   REJ Q1ABC " + tag); }

// Counters not named stay 0, so a comparison with the result also proves that nothing else was
// counted. Naming a counter twice keeps the last value, not the sum.
Counters Count(std::initializer_list<std::pair<Counter, float>> values) {
    Counters c{};
    for (const auto& [k, v] : values) c[static_cast<std::size_t>(k)] = v;
    return c;
}

// A state whose station table holds `callsigns`, each with a temp log.
struct Pass2Run {
    // Declared before `state`, so it is set up first and outlives the file channels that `state`
    // holds.
    ScratchDir dir;
    RunState state;

    // The order of calls gives the station numbers that Of() takes, from 1. The temp log's file
    // name is the callsign itself.
    void Station(const std::string& callsign, const std::vector<std::string>& lines) {
        state.stations.stations.push_back(peld::Station{callsign, {}});
        WriteFile(callsign, CrLfLines(lines));
    }
    const Counters& Of(int n) { return StationAt(state.stations, n).counters; }
};

// The second `a` repeats the line before it and is skipped. The last `a` follows `b`, so it counts
// again: two kFwd, one kRejs. The record counter reaches 4 because it takes in the skipped line
// too.
TEST(Pass2Duplicates, ALineEqualToTheLastAcceptedOneIsSkipped) {
    Pass2Run run;
    const std::string a = Fwd(), b = Rej();
    run.Station("Q1ABC", {a, a, b, a});
    AnalyzeStations(Pass2Of(run.state));

    EXPECT_EQ(run.state.records.record_counter, 4);
    EXPECT_EQ(run.state.pass2.duplicate_counter, 1);
    EXPECT_EQ(run.Of(1), Count({{kFwd, 2}, {kRejs, 1}}));
    EXPECT_EQ(run.state.stations.totals, Count({{kFwd, 2}, {kRejs, 1}}));
    EXPECT_EQ(run.state.records.current_record, a);
    EXPECT_EQ(Row(run.state, 14), "WORKING  4");
    EXPECT_EQ(Row(run.state, 15), "DUPE LINES  1");
}

// The first line of Q1ABC equals the preset record, and the first line of Q2XYZ equals the last
// one of Q1ABC. Both are skipped, which takes the duplicate count from 5 to 7 and leaves one
// counted line in each station.
TEST(Pass2Duplicates, TheCurrentRecordCarriesOverFromPassOneAndBetweenTempLogs) {
    Pass2Run run;
    const std::string pass1_last = Fwd("pass 1"), x = Fwd("x"), y = Rej("y");
    run.state.records.current_record = pass1_last;
    run.state.pass2.duplicate_counter = 5;  // never reset
    run.Station("Q1ABC", {pass1_last, x});
    run.Station("Q2XYZ", {x, y});
    AnalyzeStations(Pass2Of(run.state));

    EXPECT_EQ(run.Of(1), Count({{kFwd, 1}}));
    EXPECT_EQ(run.Of(2), Count({{kRejs, 1}}));
    EXPECT_EQ(run.state.pass2.duplicate_counter, 7);
    EXPECT_EQ(run.state.records.record_counter, 2);  // set to 0 at each temp log
    EXPECT_EQ(Row(run.state, 15), "DUPE LINES  7");
}

// The two lines differ only after column 60. Cut there they are equal and the second is skipped;
// whole, both count, so the single duplicate comes from the first station.
TEST(Pass2Duplicates, BufferedLinesCutAtSixtyCanBeDuplicatesWholeLinesNot) {
    Pass2Run run;
    const std::string l1 = PadTo(Fwd(), 60) + "first tail", l2 = PadTo(Fwd(), 60) + "second tail";
    run.Station("Q1ABC", {l1.substr(0, 60), l2.substr(0, 60)});  // a buffered station
    run.Station("Q2XYZ", {l1, l2});                              // an overflow station
    AnalyzeStations(Pass2Of(run.state));

    EXPECT_EQ(run.Of(1), Count({{kFwd, 1}}));
    EXPECT_EQ(run.Of(2), Count({{kFwd, 2}}));
    EXPECT_EQ(run.state.pass2.duplicate_counter, 1);
}

// `user_connects` is the expected growth of the running count, and 0 also means that its screen
// row stays blank.
struct ConnectionCase {
    const char* name;
    std::vector<std::string> lines;
    Counters counts;
    float user_connects;
};

// Each case is one temp log with fresh state. A connection opens at "BBS " and closes at "BYE " or
// the end of the file, but only "BYE " adds time: 10:15 to 11:40 gives 1 hour and 25 minutes. From
// 23:30 to 0:45 the expected result is 75 minutes and no hour.
TEST(Pass2Connections, ConnectsTimesAndMessagesOfOneTempLog) {
    const ConnectionCase cases[] = {
        {"BBS as the last record", {Fwd(), Rec(5, 10, 0, "BBS ")}, Count({{kConn, 1}, {kFwd, 1}}), 1},
        {"BBS, BBS, BYE: one connect timed from the first",
         {Rec(5, 10, 15, "BBS "), Rec(5, 10, 30, "BBS "), Rec(5, 11, 40, "BYE ")},
         Count({{kConn, 1}, {kHrs, 1}, {kMns, 25}}),
         1},
        {"MSGF inside a connection counts for nothing",
         {Rec(5, 10, 0, "BBS "), Rej(), Fwd(), Rec(5, 10, 0, "BYE ")},
         Count({{kConn, 1}}),
         1},
        {"message types inside a connection",
         {Rec(5, 10, 0, "BBS "), Msg("MSGI", "TN", 50), Msg("MSGI", "TN", 51), Msg("MSGI", "PN"), Msg("MSGI", "B$"),
          Msg("MSGK", "PY"), Msg("MSGK", "TN"), Msg("MSGK", "PN"), Msg("MSGK", "B$"), Msg("MSGI", "PY"),
          Msg("MSGI", "tn"), Msg("MSGI", "T", 50), Msg("MSGI", "TN", 40, " again"),
          Rec(5, 10, 5, "MSGI", " Q1ABC no colon here TN TN"), Rec(5, 10, 20, "BYE ")},
         Count({{kConn, 1}, {kMns, 20}, {kSt, 2}, {kSp, 1}, {kSb, 1}, {kKilled, 1}, {kKt, 1}}),
         1},
        {"MSGF outside a connection: REJ only in capitals at columns 33-35",
         {Rej(), Rec(5, 10, 21, "MSGF", "   rej Q1ABC"), Rec(5, 10, 22, "MSGF", "   RE  Q1ABC"),
          Rec(5, 10, 23, "MSGF", "  REJ Q1ABC")},
         Count({{kRejs, 1}, {kFwd, 3}}),
         0},
        {"events outside a connection",
         {Msg("MSGI", "TN"), Msg("MSGK", "PY"), Rec(5, 11, 0, "BYE "), Rec(5, 12, 0, "BBSX"), Rec(5, 12, 0, "bbs "),
          Rec(5, 12, 0, "BBS", "-Q1ABC")},
         Count({}),
         0},
        {"a repeated BYE is a duplicate and ends nothing",
         {Rec(5, 10, 0, "BBS "), Rec(5, 10, 30, "BYE "), Rec(5, 10, 30, "BYE "), Msg("MSGI", "TN")},
         Count({{kConn, 1}, {kMns, 30}}),
         1},
        {"two connections, the second ended by the end of the file",
         {Rec(5, 10, 0, "BBS "), Msg("MSGI", "TN"), Rec(5, 11, 10, "BYE "), Rec(5, 12, 0, "BBS "), Msg("MSGI", "PN"),
          Rej()},
         Count({{kConn, 2}, {kHrs, 1}, {kMns, 10}, {kSt, 1}, {kSp, 1}}),
         2},
        {"time fields taken from the records: over a month end",
         {Rec(31, 23, 30, "BBS "), Rec(1, 0, 45, "BYE ")},
         Count({{kConn, 1}, {kMns, 75}}),
         1},
    };
    for (const ConnectionCase& c : cases) {
        Pass2Run run;
        // Starting from 10 shows that the analysis adds to the count and does not set it back.
        run.state.pass2.user_connects = 10;  // runs on from earlier work
        run.Station("Q1ABC", c.lines);
        AnalyzeStations(Pass2Of(run.state));
        EXPECT_EQ(run.Of(1), c.counts) << c.name;
        EXPECT_EQ(run.state.stations.totals, c.counts) << c.name;
        EXPECT_EQ(run.state.pass2.user_connects, 10 + c.user_connects) << c.name;
        if (c.user_connects > 0)
            EXPECT_EQ(Row(run.state, 21), "USER CONNECTS   " + std::to_string(10 + static_cast<int>(c.user_connects)))
                << c.name;
        else
            EXPECT_EQ(Row(run.state, 21), "") << c.name;
        EXPECT_EQ(Channel(run.state.console.files, kMainChannel).mode, ChannelMode::Closed) << c.name;
        EXPECT_TRUE(run.state.pass2.end_of_file) << c.name;
    }
}

// Inside a connection and on skipped duplicates the record counter moves on while the row stands
// still. In the last case the row shows 4 after the first `a`, and the duplicate behind it lifts
// only the counter to 5.
TEST(Pass2Progress, WorkingRowIsRefreshedAfterEachRecordOutsideAConnectionOnly) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        const char* row14;
        float record_counter;
    };
    const std::string a = Fwd();
    const Case cases[] = {
        {"an empty temp log", {}, "WORKING  0", 0},
        {"duplicates after the last record do not refresh it", {a, a, a}, "WORKING  1", 3},
        {"a connection ended by the end of the file",
         {Rec(5, 10, 0, "BBS "), Msg("MSGI", "TN"), Msg("MSGI", "PN")},
         "WORKING  3",
         3},
        {"after a whole connection, then after the next record",
         {Rec(5, 10, 0, "BBS "), Msg("MSGI", "TN"), Rec(5, 10, 9, "BYE "), a, a},
         "WORKING  4",
         5},
    };
    for (const Case& c : cases) {
        Pass2Run run;
        run.Station("Q1ABC", c.lines);
        AnalyzeStations(Pass2Of(run.state));
        EXPECT_EQ(Row(run.state, 14), c.row14) << c.name;
        EXPECT_EQ(run.state.records.record_counter, c.record_counter) << c.name;
    }
}

// Skipping duplicates runs into the end of the file here without finding a record to count, and
// the next station must still be read as usual.
TEST(Pass2Progress, ATempLogOfOnlyTheCarriedRecordCountsNothing) {
    Pass2Run run;
    const std::string a = Fwd();
    run.state.records.current_record = a;
    run.Station("Q1ABC", {a, a});
    run.Station("Q2XYZ", {Rej()});
    AnalyzeStations(Pass2Of(run.state));
    EXPECT_EQ(run.Of(1), Count({}));
    EXPECT_EQ(run.Of(2), Count({{kRejs, 1}}));
    EXPECT_EQ(run.state.pass2.duplicate_counter, 2);
}

// Only event words with their blank at column 29 open or close the connection, so it lasts from
// 10:10 to 10:50, which is the 40 minutes expected. The bare BBS at 10:00 and the bare BYE at
// 10:40 change nothing.
TEST(Pass2Reader, OddBytesShortLinesAndCutFieldsNeverCrash) {
    Pass2Run run;
    std::string bytes = CrLfLines({
        "",
        "x",
        std::string("\0\0\0", 3),
        "Mon Jan 05 10:00:00 1990 BB",
        "Mon Jan 05 10:00:00 1990 BBS",   // no blank at column 29: no connection
        "Mon Jan 05 10:10:00 1990 BBS ",  // a whole event word: a connection
        "Mon Jan 05 10:20:00 1990 MSGI",
        "Mon Jan 05 10:30:00 1990 MSGI Q1ABC :",
        std::string("\xff\xfe\x80\x1b[2J\t\n\n", 11),
        "Mon Jan 05 10:40:00 1990 BYE",
        "Mon Jan 05 10:50:00 1990 BYE ",
        "Mon Jan 05 11:00:00 1990 MSGF",
    });
    // The Ctrl-Z follows the CR directly, with no LF, and the record before it is still delivered.
    // RE without its J counts as kFwd, the second one after the bare MSGF.
    bytes += "Mon Jan 05 11:00:00 1990 MSGF   RE\r\x1a";
    bytes += CrLfLines({Fwd(), Rec(5, 10, 0, "BBS ")});  // after the Ctrl-Z: never read
    run.state.stations.stations.push_back(Station{"Q1ABC", {}});
    WriteFile("Q1ABC", bytes);
    AnalyzeStations(Pass2Of(run.state));

    EXPECT_EQ(run.Of(1), Count({{kConn, 1}, {kMns, 40}, {kFwd, 2}}));
    EXPECT_EQ(run.state.pass2.user_connects, 1);
    EXPECT_EQ(run.state.records.current_record, "Mon Jan 05 11:00:00 1990 MSGF   RE");
}

// The tails " 1" and " 2" keep the two TN messages from being duplicates, so both count. Q2XYZ
// ends inside its connection; if that state carried over, the "BYE " and the message that open
// Q3DEF would count, but its only count is the one kFwd.
TEST(Pass2Stations, AWholeRunCountsEveryStationAndShowsTheProgressRows) {
    Pass2Run run;
    run.state.records.current_record = "the last line pass 1 read";
    run.Station("Q1ABC",
                {Fwd(), Fwd(), Rej(), Rec(5, 10, 15, "BBS "), Msg("MSGI", "TN", 40, " 1"), Msg("MSGI", "TN", 40, " 2"),
                 Msg("MSGK", "PY"), Rec(5, 11, 40, "BYE "), Msg("MSGI", "TN", 40, " outside")});
    run.Station("Q2XYZ", {Rec(6, 9, 0, "BBS "), Msg("MSGI", "B$")});             // ends inside a connection
    run.Station("Q3DEF", {Rec(6, 10, 0, "BYE "), Msg("MSGI", "TN"), Fwd("3")});  // no carried connection
    AnalyzeStations(Pass2Of(run.state));

    EXPECT_EQ(run.Of(1), Count({{kConn, 1}, {kRejs, 1}, {kHrs, 1}, {kMns, 25}, {kSt, 2}, {kKilled, 1}, {kFwd, 1}}));
    EXPECT_EQ(run.Of(2), Count({{kConn, 1}, {kSb, 1}}));
    EXPECT_EQ(run.Of(3), Count({{kFwd, 1}}));
    EXPECT_EQ(run.state.stations.totals,
              Count({{kConn, 2}, {kRejs, 1}, {kHrs, 1}, {kMns, 25}, {kSt, 2}, {kSb, 1}, {kKilled, 1}, {kFwd, 2}}));
    EXPECT_EQ(run.state.pass2.user_connects, 2);
    EXPECT_EQ(run.state.pass2.duplicate_counter, 1);
    EXPECT_EQ(run.state.records.current_record, Fwd("3"));

    EXPECT_EQ(Row(run.state, 14), "WORKING  3");
    EXPECT_EQ(Row(run.state, 15), "DUPE LINES  1");
    EXPECT_EQ(Row(run.state, 17), "NOW WORKING ON LOG  3" + std::string(7, ' ') + "Q3DEF");
    EXPECT_EQ(Row(run.state, 21), "USER CONNECTS   2");
    EXPECT_EQ(Channel(run.state.console.files, kMainChannel).mode, ChannelMode::Closed);
}

TEST(Pass2Stations, AnEmptyTableReadsNothingAndShowsNothing) {
    ScratchDir dir;
    RunState state;
    AnalyzeStations(Pass2Of(state));
    EXPECT_EQ(Row(state, 14), "");
    EXPECT_EQ(Row(state, 17), "");
    EXPECT_EQ(state.stations.totals, Count({}));
}

// Row 17 already names the second station, so it is written before the temp log is opened. The
// counts of the first station survive the failure.
TEST(Pass2Stations, AMissingTempLogFailsAfterTheStationsBeforeItAreCounted) {
    Pass2Run run;
    run.Station("Q1ABC", {Fwd()});
    run.state.stations.stations.push_back(Station{"Q2XYZ", {}});  // from a report file: no temp log
    EXPECT_EQ(test::FailureOf([&] { AnalyzeStations(Pass2Of(run.state)); }), 53);
    EXPECT_EQ(run.Of(1), Count({{kFwd, 1}}));
    EXPECT_EQ(Row(run.state, 17), "NOW WORKING ON LOG  2" + std::string(7, ' ') + "Q2XYZ");
    EXPECT_EQ(Channel(run.state.console.files, kMainChannel).mode, ChannelMode::Closed);
}

// Q1 exists and holds a line that would count, so a callsign wrongly reduced to that name would
// show up in the counters. The empty callsign has its own failure number, 52 instead of 64.
TEST(Pass2Stations, ACallsignThatIsNoPlainFileNameIsRefused) {
    for (const char* callsign : {"../Q1", "Q1*", "A\\B", ""}) {
        Pass2Run run;
        WriteFile("Q1", CrLfLines({Fwd()}));
        run.state.stations.stations.push_back(Station{callsign, {}});
        EXPECT_EQ(test::FailureOf([&] { AnalyzeStations(Pass2Of(run.state)); }), *callsign ? 64 : 52) << callsign;
        EXPECT_EQ(run.Of(1), Count({})) << callsign;
    }
}

// A temp log of `lines` lines: a connection from the first line to the last,
// distinct message lines between them.
std::string LongTempLog(int lines) {
    // The first and last records are added outside the loop, so the file has exactly `lines`
    // lines, and the number in each message is its line number.
    std::string bytes = Rec(5, 10, 0, "BBS ") + "\r\n";
    bytes.reserve(static_cast<std::size_t>(lines) * 64);
    for (int i = 2; i < lines; ++i) bytes += Msg("MSGI", "TN", 40, " #" + std::to_string(i)) + "\r\n";
    bytes += Rec(5, 11, 30, "BYE ") + "\r\n";
    return bytes;
}

// Two of the 100000 lines are the "BBS " and "BYE " records, which leaves 99998 messages. A float
// still holds whole numbers of this size exactly.
TEST(Pass2Limit, ATempLogOfOneHundredThousandLinesIsReadWhole) {
    Pass2Run run;
    run.state.stations.stations.push_back(Station{"Q1ABC", {}});
    WriteFile("Q1ABC", LongTempLog(100000));
    AnalyzeStations(Pass2Of(run.state));
    EXPECT_EQ(run.state.records.record_counter, 100000);
    EXPECT_EQ(run.Of(1), Count({{kConn, 1}, {kHrs, 1}, {kMns, 30}, {kSt, 99998}}));
    EXPECT_EQ(Row(run.state, 14), "WORKING  100000");
}

TEST(Pass2Limit, OneLineMoreStopsWithTheTimeOutInsideTheConnection) {
    Pass2Run run;
    run.state.stations.stations.push_back(Station{"Q1ABC", {}});
    WriteFile("Q1ABC", LongTempLog(100001));
    std::string stop_text;
    try {
        AnalyzeStations(Pass2Of(run.state));
        // FAIL returns from the test, so the checks below never run with an empty stop text.
        FAIL() << "no time-out";
    } catch (const RecordLimit& r) {
        stop_text = r.stop_text;
    }
    EXPECT_EQ(stop_text, kTimeOutText);
    // The abandoned line is the "BYE " record: the connect counts, its time not.
    const std::string last = Msg("MSGI", "TN", 40, " #100000");
    EXPECT_EQ(run.state.records.current_record, last);
    EXPECT_EQ(run.Of(1), Count({{kConn, 1}, {kSt, 99999}}));
    EXPECT_EQ(run.state.pass2.user_connects, 0);

    // The stop that follows shows the time-out and the last record accepted.
    ScriptAnswers(run.state.console.keyboard, "N\n");
    EXPECT_THROW(RecordErrorStop(run.state.console, run.state.errors, run.state.records.current_record, stop_text),
                 ProgramEnd);
    const std::string screen = test::ScreenText(run.state);
    EXPECT_NE(screen.find("THE FOLLOWING RECORD HAS AN ERROR IN IT......\n" + std::string(kTimeOutText) + "\n"),
              std::string::npos)
        << screen;
    EXPECT_NE(screen.find("RECORD BEING PROCESSED------\n" + last + "\n"), std::string::npos) << screen;
}

}  // namespace
}  // namespace peld
