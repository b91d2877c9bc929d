#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "errors/failure.h"
#include "ingest/line_buffer.h"
#include "ingest/pass1.h"
#include "os/file_channel.h"
#include "run/run_state.h"
#include "support/failure_of.h"
#include "support/log_lines.h"
#include "support/test_run.h"

namespace fs = std::filesystem;

namespace peld {
namespace {

using test::FailureOf;

using test::CrLfLines;
using test::LogLine;
using Lines = std::vector<std::string>;

// Row 18 as a temp-log write leaves it: the words, the station number, the
// callsign at column 29.
std::string WriteRow(const std::string& words, int station, const std::string& callsign) {
    std::string row = words + "  " + std::to_string(station) + " ";
    row.resize(28, ' ');
    return row + callsign;
}

Lines Records(const std::string& event_and_call, int from, int to, std::size_t length = 70) {
    Lines r;
    for (int i = from; i <= to; ++i) r.push_back(LogLine(event_and_call, i, length));
    return r;
}

Lines Join(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

void Pass1Log(RunState& state, const std::string& name, const Lines& records) {
    test::WriteFile(name, CrLfLines(records));
    SplitLog(Pass1Of(state), name);
}

std::size_t Entries(const fs::path& p) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(p), {}));
}

TEST(LineBuffer, FiftiethRecordWritesTheRow) {
    test::ScratchDir dir;
    RunState state;
    const Lines q1 = Records("MSGI Q1ABC", 1, 50);
    Pass1Log(state, "A.LOG", q1);
    EXPECT_EQ(test::ReadFile("Q1ABC"), CrLfLines(q1, 60));
    EXPECT_EQ(test::Row(state, 18), WriteRow("WRITING TEMP LOG", 1, "Q1ABC"));
    EXPECT_EQ(state.line_buffer.counts[1], 0);

    MoveCursor(state.console.screen, 18, 1);
    ScreenWrite(state.console.screen, "marker");
    FlushAllBuffers(TempLogWriterOf(state), state.stations);
    EXPECT_EQ(test::ReadFile("Q1ABC"), CrLfLines(q1, 60));
    EXPECT_EQ(test::Row(state, 18).substr(0, 6), "marker");  // nothing left to write
}

TEST(LineBuffer, FiftyFirstRecordWaitsForTheEndOfPass1) {
    test::ScratchDir dir;
    RunState state;
    const Lines q1 = Records("MSGI Q1ABC", 1, 51);
    Pass1Log(state, "A.LOG", q1);
    EXPECT_EQ(test::ReadFile("Q1ABC"), CrLfLines({q1.begin(), q1.begin() + 50}, 60));
    FlushAllBuffers(TempLogWriterOf(state), state.stations);
    EXPECT_EQ(test::ReadFile("Q1ABC"), CrLfLines(q1, 60));
    EXPECT_EQ(test::Row(state, 18), WriteRow("WRITING TEMP LOG #", 1, "Q1ABC"));
    // The buffer is empty again for a later pass 1.
    for (int n = 1; n <= kBufferedStations; ++n) {
        EXPECT_EQ(state.line_buffer.counts[static_cast<std::size_t>(n)], 0);
        for (const BufferSlot& slot : state.line_buffer.rows[static_cast<std::size_t>(n - 1)])
            EXPECT_EQ(slot.length, 0);
    }
}

TEST(LineBuffer, TwoLogsOfThirtyRecordsKeepReadingOrder) {
    test::ScratchDir dir;
    RunState state;
    const Lines first = Records("MSGI Q1ABC", 1, 30), second = Records("BBS Q1ABC", 31, 60);
    Pass1Log(state, "A.LOG", first);
    EXPECT_FALSE(fs::exists("Q1ABC"));  // nothing is written between logs
    Pass1Log(state, "B.LOG", second);
    const Lines all = Join(first, second);
    EXPECT_EQ(test::ReadFile("Q1ABC"), CrLfLines({all.begin(), all.begin() + 50}, 60));
    FlushAllBuffers(TempLogWriterOf(state), state.stations);
    EXPECT_EQ(test::ReadFile("Q1ABC"), CrLfLines(all, 60));
}

TEST(LineBuffer, BufferedLinesAreCutAt60AndOverflowLinesKeptWhole) {
    test::ScratchDir dir;
    RunState state;
    Lines log;
    for (int n = 1; n <= 16; ++n) log.push_back(LogLine("BBS S" + std::to_string(n), n, (n == 3 || n == 16) ? 75 : 45));
    log.push_back(LogLine("BYE S16", 17, 90));
    Pass1Log(state, "A.LOG", log);
    // Station 16's lines are on disk as soon as they are read.
    EXPECT_EQ(test::ReadFile("S16"), CrLfLines({log[15], log[16]}));
    EXPECT_EQ(log[15].size(), 75u);
    EXPECT_EQ(test::Row(state, 18), WriteRow("WRITING OFLO LOG", 16, "S16"));
    EXPECT_FALSE(fs::exists("S3"));
    FlushAllBuffers(TempLogWriterOf(state), state.stations);
    EXPECT_EQ(test::ReadFile("S3"), log[2].substr(0, 60) + "\r\n");
    EXPECT_EQ(test::ReadFile("S15"), log[14] + "\r\n");
    EXPECT_EQ(test::ReadFile("S16"), CrLfLines({log[15], log[16]}));
    EXPECT_EQ(test::Row(state, 18), WriteRow("WRITING TEMP LOG #", 15, "S15"));
}

TEST(LineBuffer, ExistingTempLogsAreAppendedTo) {
    test::ScratchDir dir;
    test::WriteFile("Q1ABC", "OLD 1\r\nOLD 2\r\n");
    test::WriteFile("Q2XY", "OLD\r\n\x1A\x1A stale bytes");
    RunState state;
    const Lines log = Join(Records("MSGI Q1ABC", 1, 3), Records("MSGI Q2XY", 4, 5));
    Pass1Log(state, "A.LOG", log);
    FlushAllBuffers(TempLogWriterOf(state), state.stations);
    EXPECT_EQ(test::ReadFile("Q1ABC"), "OLD 1\r\nOLD 2\r\n" + CrLfLines({log[0], log[1], log[2]}, 60));
    EXPECT_EQ(test::ReadFile("Q2XY"), "OLD\r\n" + CrLfLines({log[3], log[4]}, 60));
}

TEST(LineBuffer, NoStationsNothingWritten) {
    test::ScratchDir dir;
    RunState state;
    FlushAllBuffers(TempLogWriterOf(state), state.stations);
    EXPECT_EQ(Entries("."), 0u);
    EXPECT_EQ(test::Row(state, 18), "");
}

TEST(TempLogName, EmptyCallsignFailsWith52WhenItsRowIsWritten) {
    test::ScratchDir dir;
    std::string record(40, 'x');
    record[39] = ' ';
    test::WriteFile("A.LOG", record + "\r\n" + LogLine("BBS Q1ABC", 2) + "\r\n");
    test::RunResult run = test::RunScripted({"OUT.RPT", "L", "A.LOG", "N", "N"});
    EXPECT_EQ(run.status, 0);
    const std::string screen = test::ScreenText(*run.state);
    EXPECT_NE(screen.find("WRITING TEMP LOG #  1\n BAD FILE NUMBER"), std::string::npos) << screen;
    EXPECT_NE(screen.find("\n 52\nRECORD BEING PROCESSED"), std::string::npos) << screen;
    // The failure comes before the station's lines are written: they and the
    // count are kept; station 2 was never reached.
    EXPECT_EQ(run.state->line_buffer.counts[1], 1);
    EXPECT_EQ(run.state->line_buffer.counts[2], 1);
    EXPECT_EQ(Entries("."), 1u);
}

TEST(TempLogName, RefusedCharactersFailWith64AndCreateNothing) {
    test::ScratchDir dir;
    fs::create_directory("A");
    RunState state;
    for (char c : std::string("*?\"+,:;<=>[]|/\\\x01\x1b\x7f")) {
        std::string callsign = std::string("A") + c + "B";
        EXPECT_EQ(FailureOf([&] { BufferLine(TempLogWriterOf(state), 16, LogLine("BBS x", 1), callsign); }), 64)
            << "character " << int(c);
        EXPECT_EQ(Channel(state.console.files, kTempLogChannel).mode, ChannelMode::Closed);
    }
    EXPECT_EQ(Entries("."), 1u);
    EXPECT_EQ(Entries("A"), 0u);
}

TEST(TempLogName, CallsignWithASlashNeverLeavesTheDirectory) {
    test::ScratchDir dir;
    fs::create_directory("work");
    fs::current_path("work");
    RunState state;
    // A buffered station fails when its row is written, an overflow station at
    // its first record.
    Lines log;
    for (int n = 1; n <= 15; ++n) log.push_back(LogLine("BBS S" + std::to_string(n), n));
    log.push_back(LogLine("BBS ../X1", 16));
    log[1] = LogLine("BBS ..\\X2", 2);
    EXPECT_EQ(FailureOf([&] { Pass1Log(state, "A.LOG", log); }), 64);
    CloseAllChannels(state.console.files);
    EXPECT_EQ(Entries(".."), 1u);
    EXPECT_EQ(FailureOf([&] { FlushAllBuffers(TempLogWriterOf(state), state.stations); }), 64);
    EXPECT_TRUE(fs::exists("S1"));
    EXPECT_FALSE(fs::exists("S3"));
    EXPECT_EQ(Entries(".."), 1u);
    EXPECT_EQ(Entries("."), 2u);  // the log and S1
}

TEST(TempLogName, LogNamedAsACallsignFailsWith55WhileItIsRead) {
    test::ScratchDir dir;
    RunState state;
    const Lines q1 = Records("MSGI Q1ABC", 1, 50);
    test::WriteFile("Q1ABC", CrLfLines(q1));
    EXPECT_EQ(FailureOf([&] { SplitLog(Pass1Of(state), "Q1ABC"); }), 55);
    CloseAllChannels(state.console.files);
    EXPECT_EQ(test::ReadFile("Q1ABC"), CrLfLines(q1));

    Lines log;
    for (int n = 1; n <= 16; ++n) log.push_back(LogLine("BBS S" + std::to_string(n), n));
    test::WriteFile("S16", CrLfLines(log));
    RunState overflow;
    EXPECT_EQ(FailureOf([&] { SplitLog(Pass1Of(overflow), "S16"); }), 55);
    CloseAllChannels(overflow.console.files);
    EXPECT_EQ(test::ReadFile("S16"), CrLfLines(log));
}

// A callsign field that reads as the log's own name: the log is not appended
// to (nor any file with an extension).
TEST(TempLogName, CallsignWithADotIsFailure64AndTheLogStaysAsItWas) {
    test::ScratchDir dir;
    RunState state;
    const Lines log = {LogLine("BBS Q1ABC", 1), LogLine("BBS X.LOG", 2), LogLine("BYE X.LOG", 3)};
    Pass1Log(state, "X.LOG", log);
    EXPECT_EQ(FailureOf([&] { FlushAllBuffers(TempLogWriterOf(state), state.stations); }), 64);
    EXPECT_EQ(test::ReadFile("X.LOG"), CrLfLines(log));
    EXPECT_EQ(test::ReadFile("Q1ABC"), CrLfLines({log[0]}, 60));
    EXPECT_EQ(Entries("."), 2u);
}

// A link named like a callsign, to a file outside or to nowhere: pass 1 is
// refused with 75 and nothing outside the folder is written or made.
TEST(TempLogName, LinkNamedLikeACallsignIsFailure75) {
    for (const char* target : {"../elsewhere/victim", "../elsewhere/nothing"}) {
        test::ScratchDir dir;
        fs::create_directory("elsewhere");
        test::WriteFile("elsewhere/victim", "someone else's\r\n");
        fs::create_directory("work");
        fs::current_path("work");
        fs::create_symlink(target, "Q1ABC");
        RunState state;
        Pass1Log(state, "A.LOG", Records("MSGI Q1ABC", 1, 3));
        EXPECT_EQ(FailureOf([&] { FlushAllBuffers(TempLogWriterOf(state), state.stations); }), 75) << target;
        CloseAllChannels(state.console.files);
        EXPECT_EQ(test::ReadFile("../elsewhere/victim"), "someone else's\r\n") << target;
        EXPECT_FALSE(fs::exists("../elsewhere/nothing")) << target;
        EXPECT_EQ(Entries("../elsewhere"), 1u) << target;
    }
}

// A temp log the run has written, replaced by a new file that is then read as
// the next log: its 50th record would append to the file being read (which
// would read its own lines back until the time-out); it is refused with 55.
TEST(TempLogName, ReplacedTempLogReadAsTheNextLogIsFailure55) {
    test::ScratchDir dir;
    RunState state;
    Pass1Log(state, "A.LOG", Records("MSGI Q1ABC", 1, 50));
    ASSERT_TRUE(fs::exists("Q1ABC"));
    const Lines next = Records("BYE Q1ABC", 51, 100);
    test::WriteFile("NEW", CrLfLines(next));
    fs::rename("NEW", "Q1ABC");
    EXPECT_EQ(FailureOf([&] { SplitLog(Pass1Of(state), "Q1ABC"); }), 55);
    CloseAllChannels(state.console.files);
    EXPECT_EQ(test::ReadFile("Q1ABC"), CrLfLines(next));
    EXPECT_LE(state.records.record_counter, 100.f);
}

TEST(TempLogName, EndOfPass1AppendsToALogNamedAsACallsign) {
    test::ScratchDir dir;
    RunState state;
    const Lines q1 = Records("MSGI Q1ABC", 1, 10);
    test::WriteFile("Q1ABC", CrLfLines(q1));
    SplitLog(Pass1Of(state), "Q1ABC");
    FlushAllBuffers(TempLogWriterOf(state), state.stations);
    EXPECT_EQ(test::ReadFile("Q1ABC"), CrLfLines(q1) + CrLfLines(q1, 60));
}

// A temp log that cannot take its lines: it is as large as the file size
// limit set for the life of the object (`ulimit -f`), so every write to it
// fails (EFBIG, met like a full disk), while smaller files are written.
class FullTempLog {
public:
    explicit FullTempLog(const std::string& name) {
        test::WriteFile(name, std::string(kLimit - 2, 'x') + "\r\n");
        ::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of ending the process
        ::getrlimit(RLIMIT_FSIZE, &old_);
        struct rlimit limit = old_;
        limit.rlim_cur = kLimit;
        set_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FullTempLog() {
        if (set_) ::setrlimit(RLIMIT_FSIZE, &old_);
    }
    FullTempLog(const FullTempLog&) = delete;
    FullTempLog& operator=(const FullTempLog&) = delete;
    bool ready() const { return set_; }

private:
    static constexpr std::size_t kLimit = 1 << 16;
    struct rlimit old_ {};
    bool set_ = false;
};

TEST(TempLogWrite, FailedRowKeepsItsLinesAndCount) {
    test::ScratchDir dir;
    FullTempLog full("Q1ABC");
    if (!full.ready()) GTEST_SKIP() << "no file size limit can be set";
    RunState state;
    const Lines q1 = Records("MSGI Q1ABC", 1, 50);
    EXPECT_EQ(FailureOf([&] { Pass1Log(state, "A.LOG", q1); }), 61);
    EXPECT_EQ(state.line_buffer.counts[1], 50);
    CloseAllChannels(state.console.files);
    EXPECT_EQ(fs::file_size("Q1ABC"), 1u << 16) << "nothing of the failed write stays";
    fs::remove("Q1ABC");

    // The kept row goes out before the next record of the station is stored.
    const Lines more = Records("BYE Q1ABC", 51, 51);
    Pass1Log(state, "B.LOG", more);
    EXPECT_EQ(test::ReadFile("Q1ABC"), CrLfLines(q1, 60));
    EXPECT_EQ(state.line_buffer.counts[1], 1);
    FlushAllBuffers(TempLogWriterOf(state), state.stations);
    EXPECT_EQ(test::ReadFile("Q1ABC"), CrLfLines(Join(q1, more), 60));
}

TEST(TempLogWrite, FailedFlushDoesNotWriteEarlierStationsTwice) {
    test::ScratchDir dir;
    FullTempLog full("Q2XY");
    if (!full.ready()) GTEST_SKIP() << "no file size limit can be set";
    RunState state;
    const Lines q1 = Records("MSGI Q1ABC", 1, 3), q2 = Records("MSGI Q2XY", 4, 5);
    Pass1Log(state, "A.LOG", Join(q1, q2));
    EXPECT_EQ(FailureOf([&] { FlushAllBuffers(TempLogWriterOf(state), state.stations); }), 61);
    CloseAllChannels(state.console.files);
    EXPECT_EQ(test::ReadFile("Q1ABC"), CrLfLines(q1, 60));
    EXPECT_EQ(state.line_buffer.counts[1], 0);
    EXPECT_EQ(state.line_buffer.counts[2], 2);
    fs::remove("Q2XY");
    FlushAllBuffers(TempLogWriterOf(state), state.stations);
    EXPECT_EQ(test::ReadFile("Q1ABC"), CrLfLines(q1, 60));
    EXPECT_EQ(test::ReadFile("Q2XY"), CrLfLines(q2, 60));
}

}  // namespace
}  // namespace peld
