#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "errors/failure.h"
#include "ingest/line_buffer.h"
#include "ingest/pass1.h"
#include "ingest/progress.h"
#include "ingest/record_state.h"
#include "run/run_state.h"
#include "support/failure_of.h"
#include "support/log_lines.h"
#include "support/test_run.h"

namespace peld {
namespace {

using test::CrLfLines;
using test::LogLine;

// A record of `length` characters without blanks except at the given columns.
std::string WithBlanks(std::size_t length, std::initializer_list<std::size_t> columns) {
    std::string r(length, 'x');
    for (std::size_t c : columns) r[c - 1] = ' ';
    return r;
}

TEST(FindCallsignStart, FirstBlankInColumns27To40) {
    struct Case {
        std::string record;
        std::optional<std::size_t> start;
    };
    const Case cases[] = {
        {WithBlanks(45, {27, 30}), 28},
        {WithBlanks(45, {26, 30}), 31},  // column 26 is not looked at
        {LogLine("BBS Q1ABC", 1), 30},   // the event word's own blank at 29
        {LogLine("MSGI Q1ABC", 1), 31},
        {WithBlanks(45, {40}), 41},
        {WithBlanks(40, {40}), 41},  // start beyond the end: an empty field
        {WithBlanks(45, {25, 41, 42}), std::nullopt},
        {WithBlanks(45, {}), std::nullopt},
        {WithBlanks(28, {28}), 29},  // short records are looked at as far as they go
        {WithBlanks(26, {26}), std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(FindCallsignStart(c.record), c.start) << "'" << c.record << "'";
}

TEST(SplitLog, KeepsUsableRecordsAndSkipsTheRest) {
    test::ScratchDir dir;
    const std::string thirty_nine = LogLine("BBS Q9AAA", 1, 39).substr(0, 39);
    const std::string forty = LogLine("BBS Q1ABC", 2, 40).substr(0, 40);
    const std::string empty_call = WithBlanks(40, {40});
    const std::vector<std::string> records = {
        thirty_nine,
        forty,
        "",
        LogLine("Rest Q8REST", 3),
        LogLine("Quit Q8QUIT", 4),
        LogLine("rest Q2LOWR", 5),  // differs only in case: kept
        LogLine("QUIT Q3UPPR", 6),
        WithBlanks(45, {25, 41}),  // no blank in columns 27 to 40
        empty_call,
        LogLine("MSGI Q1ABC", 7),
    };
    test::WriteFile("A.LOG", CrLfLines(records));
    RunState state;
    state.records.record_counter = 5;  // what earlier work left
    SplitLog(Pass1Of(state), "A.LOG");

    ASSERT_EQ(StationCount(state.stations), 4);
    EXPECT_EQ(StationAt(state.stations, 1).callsign, "Q1ABC");
    EXPECT_EQ(StationAt(state.stations, 2).callsign, "Q2LOWR");
    EXPECT_EQ(StationAt(state.stations, 3).callsign, "Q3UPPR");
    EXPECT_EQ(StationAt(state.stations, 4).callsign, "");
    EXPECT_EQ(state.line_buffer.counts[1], 2);
    EXPECT_EQ(state.line_buffer.counts[4], 1);
    EXPECT_EQ(state.records.record_counter, 15.0f);
    EXPECT_EQ(state.records.current_record, records.back());
    EXPECT_EQ(test::Row(state, 19), "READING LOG LINE #   14");
    EXPECT_EQ(state.console.screen.bells, 1);
    EXPECT_EQ(Channel(state.console.files, kMainChannel).mode, ChannelMode::Closed);
    // Nothing reaches a temp log before the end of pass 1.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);
}

TEST(SplitLog, ShortLinesAreShownBelowTheProgressLine) {
    test::ScratchDir dir;
    const std::string thirty_nine(39, 'b');
    test::WriteFile("A.LOG", thirty_nine + "\r\n");
    RunState state;
    SplitLog(Pass1Of(state), "A.LOG");
    EXPECT_EQ(test::Row(state, 19), "READING LOG LINE #   0");
    EXPECT_EQ(RowText(state.console.screen, 20).substr(0, 60), "SHORT LINE  :" + thirty_nine + "        ");

    test::WriteFile("B.LOG", "\r\n");
    SplitLog(Pass1Of(state), "B.LOG");
    EXPECT_EQ(test::Row(state, 19), "READING LOG LINE #   1");
    // An empty line: the eight blanks follow the colon directly, over the old text.
    EXPECT_EQ(RowText(state.console.screen, 20).substr(0, 22), "SHORT LINE  :        b");
    EXPECT_EQ(state.records.current_record, "");
    EXPECT_EQ(StationCount(state.stations), 0);
}

TEST(SplitLog, EmptyLogsShowNoProgressLine) {
    test::ScratchDir dir;
    RunState state;
    test::WriteFile("EMPTY.LOG", "");
    test::WriteFile("CTRLZ.LOG", "\x1A" + LogLine("BBS Q1ABC", 1) + "\r\n");
    SplitLog(Pass1Of(state), "EMPTY.LOG");
    SplitLog(Pass1Of(state), "CTRLZ.LOG");
    EXPECT_EQ(test::Row(state, 19), "");
    EXPECT_EQ(state.console.screen.bells, 2);
    EXPECT_EQ(state.records.record_counter, 0.0f);
    EXPECT_EQ(StationCount(state.stations), 0);
    EXPECT_EQ(Channel(state.console.files, kMainChannel).mode, ChannelMode::Closed);
}

// An observer of the passes that keeps their events as lines of text.
class RecordedProgress final : public ProgressReporter {
public:
    std::vector<std::string> events;

    void ReadingLog(std::string_view name) override { events.push_back("log " + std::string(name)); }
    void ReadingLogLine(float n) override { Add("line", n); }
    void LogRecordRead(std::string_view) override {}
    void ShortLine(std::string_view record) override { events.push_back("short " + std::string(record)); }
    void NewStation(int n, std::string_view callsign) override { Add("station", static_cast<float>(n), callsign); }
    void TempLogWritten(TempLogWrite w, int n, std::string_view callsign) override {
        Add(w == TempLogWrite::Buffered   ? "buffered"
            : w == TempLogWrite::Overflow ? "overflow"
                                          : "end",
            static_cast<float>(n), callsign);
    }
    void StationStarted(int n, std::string_view callsign) override { Add("started", static_cast<float>(n), callsign); }
    void Working(float n) override { Add("working", n); }
    void DuplicateLines(float n) override { Add("duplicates", n); }
    void UserConnects(float n) override { Add("connects", n); }
    void ReadingReport(std::string_view name) override { events.push_back("report " + std::string(name)); }
    void ReportRecordRead(float n) override { Add("report record", n); }
    void FileRead() override { events.push_back("file read"); }

private:
    void Add(const char* what, float n, std::string_view callsign = {}) {
        std::string e = std::string(what) + " " + std::to_string(static_cast<int>(n));
        if (!callsign.empty()) e += " " + std::string(callsign);
        events.push_back(e);
    }
};

// Pass 1 needs no screen: it only reports what it does, in order, to whatever
// observes it.
TEST(SplitLog, ReportsItsEventsToAnyObserver) {
    test::ScratchDir dir;
    std::vector<std::string> records = {LogLine("BBS Q1ABC", 1), "short"};
    for (int n = 2; n <= 16; ++n) records.push_back(LogLine("BBS S" + std::to_string(n), n));
    test::WriteFile("A.LOG", CrLfLines(records));
    FileChannels files;
    StationTable stations;
    LineBuffer line_buffer;
    RecordState reader;
    RecordedProgress progress;
    SplitLog(Pass1{files, stations, line_buffer, reader, progress}, "A.LOG");

    std::vector<std::string> want = {"log A.LOG", "line 0", "station 1 Q1ABC", "line 1", "short short"};
    for (int n = 2; n <= 16; ++n) {
        want.push_back("line " + std::to_string(n));
        want.push_back("station " + std::to_string(n) + " S" + std::to_string(n));
    }
    want.push_back("overflow 16 S16");  // the 16th station's record goes to its temp log at once
    want.push_back("file read");
    EXPECT_EQ(progress.events, want);
    EXPECT_EQ(test::ReadFile("S16"), records.back() + "\r\n");
}

TEST(SplitLog, MissingLogFailsWith53) {
    test::ScratchDir dir;
    RunState state;
    EXPECT_EQ(test::FailureOf([&] { SplitLog(Pass1Of(state), "NONE.LOG"); }), 53);
}

TEST(SplitLog, HundredAndFirstStationStopsTheLogWithNine) {
    test::ScratchDir dir;
    std::vector<std::string> records;
    for (int n = 1; n <= 101; ++n) records.push_back(LogLine("BBS S" + std::to_string(n), n));
    test::WriteFile("A.LOG", CrLfLines(records));
    RunState state;
    EXPECT_EQ(test::FailureOf([&] { SplitLog(Pass1Of(state), "A.LOG"); }), 9);
    EXPECT_EQ(StationCount(state.stations), kMaxStations);
    EXPECT_EQ(state.records.current_record, records.back());
    EXPECT_EQ(test::Row(state, 16), " 100 users, last user so far is S100");
    EXPECT_EQ(test::ReadFile("S100"), records[99] + "\r\n");
    EXPECT_FALSE(std::filesystem::exists("S101"));
}

// Pass 1 of a whole run, ended at the another-log question by Ctrl-C, so that
// the screen shows what pass 1 left.
TEST(SplitLogRun, ProgressRowsAfterASmallLog) {
    test::ScratchDir dir;
    std::vector<std::string> records;
    for (int i = 1; i <= 50; ++i) records.push_back(LogLine("MSGI Q1ABC", i));
    records.push_back(LogLine("BBS q2xy-1", 51));
    records.push_back("*** log rotated");
    test::WriteFile("A.LOG", CrLfLines(records));

    test::RunResult run = test::RunScripted({"OUT.RPT", "L", "A.LOG", "\x03"});
    EXPECT_EQ(run.status, 0);
    const RunState& state = *run.state;
    EXPECT_EQ(test::Row(state, 16), " 2 users, last user so far is Q2XY 1");
    EXPECT_EQ(test::Row(state, 18), "WRITING TEMP LOG  1         Q1ABC");  // the callsign at column 29
    EXPECT_EQ(test::Row(state, 19), "READING LOG LINE #   51");
    EXPECT_EQ(test::Row(state, 20), "SHORT LINE  :*** log rotated");
    EXPECT_EQ(RowText(state.console.screen, 21).rfind("DO YOU WISH TO PROCESS ANOTHER LOG? ? ", 0), 0u)
        << test::ScreenText(state);
    EXPECT_EQ(test::ReadFile("Q1ABC"), CrLfLines({records.begin(), records.begin() + 50}, 60));
}

// Two logs through the another-log question, to the end of the run.
TEST(SplitLogRun, TwoLogsFillTheTempLogsInReadingOrder) {
    test::ScratchDir dir;
    std::vector<std::string> a, b;
    for (int i = 1; i <= 30; ++i) a.push_back(LogLine(i % 3 ? "MSGI Q1ABC" : "BBS Q2XY-P", i, 70));
    for (int i = 31; i <= 60; ++i) b.push_back(LogLine(i % 3 ? "MSGI Q1ABC" : "BBS Q2XY-P", i, 70));
    test::WriteFile("A.LOG", CrLfLines(a));
    test::WriteFile("B.LOG", CrLfLines(b));

    // After the another-log question every answer is N, however many
    // questions the output step asks: nothing is erased.
    test::RunResult run = test::RunScripted({"OUT.RPT", "L", "A.LOG", "y", "B.LOG", "N", "N", "N", "N", "N"});
    EXPECT_EQ(run.status, 0) << test::ScreenText(*run.state);
    std::vector<std::string> q1, q2;
    for (const auto* log : {&a, &b})
        for (const std::string& r : *log) (r.find("Q1ABC") != std::string::npos ? q1 : q2).push_back(r);
    EXPECT_EQ(test::ReadFile("Q1ABC"), CrLfLines(q1, 60));
    EXPECT_EQ(test::ReadFile("Q2XY P"), CrLfLines(q2, 60));
    // Pass 2 starts the counter again at each temp log: it ends on the 20
    // lines of the last one.
    EXPECT_EQ(run.state->records.record_counter, 20.0f);
}

// The limit holds for all logs of a pass: record 100000 is used, the next one
// stops pass 1 with the time-out stop, the current record still the 100000th.
TEST(SplitLogRun, TimeOutAfterRecord100000AcrossTwoLogs) {
    test::ScratchDir dir;
    const std::string rest = LogLine("Rest system restarted", 0) + "\r\n";
    std::string a = LogLine("BBS FIRST", 1) + "\r\n";
    for (int i = 2; i <= 60000; ++i) a += rest;
    std::string b;
    for (int i = 60001; i <= 99999; ++i) b += rest;
    const std::string last = LogLine("BBS LAST1", 100000);
    b += last + "\r\n" + LogLine("BBS NEXT1", 100001) + "\r\n" + LogLine("BBS NEXT2", 100002) + "\r\n";
    test::WriteFile("A.LOG", a);
    test::WriteFile("B.LOG", b);

    test::RunResult run = test::RunScripted({"OUT.RPT", "L", "A.LOG", "Y", "B.LOG", "N"});
    EXPECT_EQ(run.status, 0);
    const RunState& state = *run.state;
    EXPECT_NE(test::ScreenText(state).find("******* TIME OUT ********"), std::string::npos) << test::ScreenText(state);
    EXPECT_EQ(state.records.current_record, last);
    EXPECT_EQ(state.records.record_counter, 100001.0f);
    ASSERT_EQ(StationCount(state.stations), 2);
    EXPECT_EQ(state.stations.stations[0].callsign, "FIRST");
    EXPECT_EQ(state.stations.stations[1].callsign, "LAST1");
}

}  // namespace
}  // namespace peld
