/*
 * Runs the report reader against the program's state: a test writes a file into a scratch folder,
 * scripts the keyboard answers, reads, and compares stations, totals, record counter and screen
 * rows. One RunState carries the station table, the counter and the inside-report flag from file
 * to file, so a second reading sees what the first one left. Failures arrive as exceptions, and
 * ReadAll turns a Failure into its number. The last part leaves files and console aside and
 * compares the events told to an observer over memory channels.
 */
#include <gtest/gtest.h>

#include <random>

#include "dialog/error_stop.h"
#include "dialog/questions.h"
#include "errors/failure.h"
#include "os/file_channel.h"
#include "report/report_items.h"
#include "report/report_reader.h"
#include "run/run_state.h"
#include "support/examples.h"
#include "support/test_run.h"

namespace peld {
namespace {

using test::kExampleReport;
using test::Row;
using test::ScratchDir;
using test::WriteFile;

// Reads one report file, then asks "ANOTHER ? (y/N)", as the report branch does.
std::optional<std::string> ReadAndAsk(RunState& state, const std::string& file_name) {
    ReadReportFile(ReportPassOf(state), file_name);
    return AskAnotherReport(state.console.screen, state.console.keyboard);
}

// Reads the files in turn with the given answers to "ANOTHER ? (y/N)"; the
// failure number that stopped the reading, or 0.
int ReadAll(RunState& state, const std::vector<std::string>& files) {
    try {
        // The next name comes from the list, and what ReadAndAsk returns is dropped. The script
        // therefore needs one answer, such as N, for each file read to its end.
        for (const std::string& f : files) ReadAndAsk(state, f);
    } catch (const Failure& f) {
        CloseAllChannels(state.console.files);
        return f.number;
    }
    return 0;
}

std::vector<std::string> Callsigns(const RunState& state) {
    std::vector<std::string> out;
    for (const Station& s : state.stations.stations) out.push_back(s.callsign);
    return out;
}

const Counters& Of(RunState& state, const std::string& callsign) {
    for (Station& s : state.stations.stations)
        if (s.callsign == callsign) return s.counters;
    // Stands for a station that is not there. Zeros would not do, as a station that was read can
    // have ten zeros.
    static const Counters kNone{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    return kNone;
}

TEST(ReportReader, ReadsTheWriterFormatAndAsksForAnother) {
    ScratchDir dir;
    WriteFile("IN.RPT", kExampleReport);
    auto state = test::ScriptedState({"y", "NEXT.RPT", "n"});
    state->console.screen.bells = 0;
    std::optional<std::string> next = ReadAndAsk(*state, "IN.RPT");
    ASSERT_TRUE(next);
    EXPECT_EQ(*next, "NEXT.RPT");
    EXPECT_EQ(Callsigns(*state), (std::vector<std::string>{"Q1ABC", "Q2XY"}));
    EXPECT_EQ(Of(*state, "Q1ABC"), (Counters{3, 0, 1, 25, 2, 0, 4, 12, 1, 0}));
    EXPECT_EQ(state->stations.totals, (Counters{4, 2, 2, 15, 2, 1, 4, 12, 1, 0}));
    // Two stations and the END record count; the START line does not. The second file below adds
    // three more, since the counter is not reset between files.
    EXPECT_EQ(state->records.record_counter, 3.0f);
    EXPECT_FALSE(state->report_reader.inside_report);
    EXPECT_EQ(state->console.screen.bells, 1);
    EXPECT_EQ(Channel(state->console.files, kMainChannel).mode, ChannelMode::Closed);
    // The y cleared the screen; the next name was asked on row 1.
    EXPECT_EQ(Row(*state, 1), " Please enter next REPORT Filename ? NEXT.RPT");

    WriteFile("NEXT.RPT", kExampleReport);
    EXPECT_FALSE(ReadAndAsk(*state, "NEXT.RPT"));
    EXPECT_EQ(Of(*state, "Q1ABC"), (Counters{6, 0, 2, 50, 4, 0, 8, 24, 2, 0}));  // added twice
    EXPECT_EQ(Row(*state, 14), "WORKING  6");
    EXPECT_EQ(Row(*state, 21), "ANOTHER ? (y/N)? n");
    // With position 0, rfind can match only at the start of the row, so this tests a prefix and
    // allows text after the name.
    EXPECT_EQ(Row(*state, 2).rfind(" WORKING ON REPORT WITH FILENAME OF NEXT.RPT", 0), 0u) << Row(*state, 2);
}

TEST(ReportReader, AnyAnswerButYEndsTheReading) {
    for (const char* answer : {"", "N", "yes", "YY"}) {
        ScratchDir dir;
        WriteFile("IN.RPT", "");
        auto state = test::ScriptedState({answer});
        EXPECT_FALSE(ReadAndAsk(*state, "IN.RPT")) << answer;
    }
}

TEST(ReportReader, FilesThatAddNothing) {
    // The second content begins with the byte 1A, which ends the text there, so the block after it
    // is never seen. In the third, a line shaped like a station, a lower-case start and a blank
    // line all stand outside a block.
    for (const std::string bytes :
         {"", "\x1A\"START\"\r\n\"Q1\",1,1,1,1,1,1,1,1,1,1\r\n", "\"Q1\",1,2,3\r\nstart,x\r\n\r\n"}) {
        ScratchDir dir;
        WriteFile("IN.RPT", bytes);
        auto state = test::ScriptedState({"N"});
        EXPECT_FALSE(ReadAndAsk(*state, "IN.RPT"));
        EXPECT_TRUE(state->stations.stations.empty());
        EXPECT_EQ(state->records.record_counter, 0.0f);
        EXPECT_EQ(Row(*state, 21), "ANOTHER ? (y/N)? N");
    }
}

TEST(ReportReader, TextBeforeStartAndTwoBlocks) {
    ScratchDir dir;
    WriteFile("IN.RPT",
              "report of june\r\n\r\n"
              "junk,\"START\"\r\n"  // START as the second item of a line
              "\"Q1\",1,0,0,0,0,0,0,0,0,0\r\n"
              "\"END\",1,0,0,0,0,0,0,0,0,0\r\n"
              "between blocks,1,2\r\n"
              "\"START\"\r\n"
              "\"Q2\",0,1,0,0,0,0,0,0,0,0\r\n"
              "\"START\",0,0,1,0,0,0,0,0,0,0\r\n"  // a station called START inside a block
              "\"END\",0,1,1,0,0,0,0,0,0,0\r\n");
    auto state = test::ScriptedState({"N"});
    EXPECT_EQ(ReadAll(*state, {"IN.RPT"}), 0);
    EXPECT_EQ(Callsigns(*state), (std::vector<std::string>{"Q1", "Q2", "START"}));
    EXPECT_EQ(state->stations.totals, (Counters{1, 1, 1, 0, 0, 0, 0, 0, 0, 0}));
    // Q1, END, Q2, START and END make five; the two START lines that open the blocks are not
    // counted.
    EXPECT_EQ(state->records.record_counter, 5.0f);
}

TEST(ReportReader, EndStationEndsTheBlockAndLowerCaseMarkersAreStations) {
    ScratchDir dir;
    WriteFile("IN.RPT",
              "\"START\"\r\n"
              "\"q1abc\",1,0,0,0,0,0,0,0,0,0\r\n"
              "\"end\",2,0,0,0,0,0,0,0,0,0\r\n"     // lower case: a station named END
              "\"Q1ABC-\",1,0,0,0,0,0,0,0,0,0\r\n"  // normalised onto Q1ABC
              "END,5,0,0,0,0,0,0,0,0,0\r\n"         // unquoted END is the end record
              "\"Q9\",7,0,0,0,0,0,0,0,0,0\r\n"      // dropped: outside a block
              "start\r\n"
              "\"START\"\r\n"
              "\"A,B\",1,0,0,0,0,0,0,0,0,0\r\n"  // a quoted comma stays in the callsign
              "\"END\",1,0,0,0,0,0,0,0,0,0\r\n");
    auto state = test::ScriptedState({"N"});
    EXPECT_EQ(ReadAll(*state, {"IN.RPT"}), 0);
    EXPECT_EQ(Callsigns(*state), (std::vector<std::string>{"Q1ABC", "END", "A,B"}));
    // 1 from "q1abc" plus 1 from "Q1ABC-": both normalise to one callsign, so the second line adds
    // to the station already there.
    EXPECT_EQ(Of(*state, "Q1ABC")[kConn], 2.0f);
    EXPECT_EQ(Of(*state, "END")[kConn], 2.0f);
    // 5 from the unquoted END plus 1 from the last END. The 2 of the station END and the 7 of the
    // dropped Q9 are not in it.
    EXPECT_EQ(state->stations.totals[kConn], 6.0f);
    EXPECT_EQ(Row(*state, 16), " 3 users, last user so far is A,B");
}

TEST(ReportReader, UnquotedCommaSplitsTheCallsign) {
    ScratchDir dir;
    // Without quotes A and B are two items: B takes the first counter's place and the 1 moves to
    // the second. The line still has 11 items, a callsign and ten counters, so the END line after
    // it is read from its own first item.
    WriteFile("IN.RPT", "\"START\"\r\nA,B,1,0,0,0,0,0,0,0,0\r\n\"END\",0,0,0,0,0,0,0,0,0,0\r\n");
    auto state = test::ScriptedState({"N"});
    EXPECT_EQ(ReadAll(*state, {"IN.RPT"}), 0);
    EXPECT_EQ(Callsigns(*state), (std::vector<std::string>{"A"}));
    EXPECT_EQ(Of(*state, "A"), (Counters{0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));  // B gives 0
}

TEST(ReportReader, EmptyLineInsideABlockIsOneEmptyItem) {
    ScratchDir dir;
    // A record is a run of 11 items, not a line. The blank line inside the block supplies an empty
    // callsign, and its ten counters come from the line below. The blank line before START is
    // dropped like other text outside a block.
    WriteFile("IN.RPT",
              "\r\n\"START\"\r\n"
              "\"Q1\",1,2,3,4,5,6,7,8,9,10\r\n"
              "\r\n"
              "1,2,3,4,5,6,7,8,9,10\r\n"
              "\"END\",0,0,0,0,0,0,0,0,0,0\r\n");
    auto state = test::ScriptedState({"N"});
    EXPECT_EQ(ReadAll(*state, {"IN.RPT"}), 0);
    EXPECT_EQ(Callsigns(*state), (std::vector<std::string>{"Q1", ""}));
    EXPECT_EQ(Of(*state, ""), (Counters{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(ReportReader, ShortStationLineShiftsTheRecordsAfterIt) {
    ScratchDir dir;
    // Q1 has nine counters, so "Q2" is used up as its tenth and reads as 0. The next record starts
    // at the first 1 of the Q2 line and takes "END" as its tenth. The third finds ten zeros, a
    // callsign and nine counters, and then the file ends: failure 62.
    WriteFile("IN.RPT",
              "\"START\"\r\n"
              "\"Q1\",1,2,3,4,5,6,7,8,9\r\n"
              "\"Q2\",1,1,1,1,1,1,1,1,1,1\r\n"
              "\"END\",0,0,0,0,0,0,0,0,0,0\r\n");
    auto state = test::ScriptedState({"N"});
    EXPECT_EQ(ReadAll(*state, {"IN.RPT"}), 62);  // the last record runs past the end
    ASSERT_GE(state->stations.stations.size(), 2u);
    EXPECT_EQ(Of(*state, "Q1"), (Counters{1, 2, 3, 4, 5, 6, 7, 8, 9, 0}));  // "Q2" read as a number
    EXPECT_EQ(Callsigns(*state)[1], "1");
    EXPECT_EQ(Of(*state, "1"), (Counters{1, 1, 1, 1, 1, 1, 1, 1, 1, 0}));
}

TEST(ReportReader, MissingEndLeavesTheNextFileInsideTheReport) {
    ScratchDir dir;
    WriteFile("A.RPT", "\"START\"\r\n\"Q1\",1,0,0,0,0,0,0,0,0,0\r\n");
    WriteFile("B.RPT",
              "\"START\",0,0,0,0,0,0,0,0,0,2\r\n\"Q2\",1,0,0,0,0,0,0,0,0,0\r\n\"END\",3,0,0,0,0,0,0,0,0,0\r\n");
    auto state = test::ScriptedState({"N", "N"});
    EXPECT_EQ(ReadAll(*state, {"A.RPT"}), 0);
    EXPECT_TRUE(state->report_reader.inside_report);
    EXPECT_EQ(ReadAll(*state, {"B.RPT"}), 0);
    // The report left open by A.RPT makes the START line of B.RPT a station instead of a marker.
    EXPECT_EQ(Callsigns(*state), (std::vector<std::string>{"Q1", "START", "Q2"}));
    EXPECT_EQ(Of(*state, "START")[kKt], 2.0f);
    EXPECT_EQ(state->stations.totals[kConn], 3.0f);
    EXPECT_FALSE(state->report_reader.inside_report);
}

TEST(ReportReader, FailuresOfOpeningAndOfEndsInsideARecord) {
    // A failure does not undo what was read: stations is the count taken in before it. Three
    // blanks after the END record still give 62, with both stations kept. 1E39 is above the
    // largest single-precision value, about 3.4E38, and stops the record before Q1 enters the
    // table.
    struct Case {
        const char* what;
        const char* name;
        std::string bytes;
        int number;
        int stations;
    } cases[] = {
        {"empty name", "", "", 52, 0},
        {"missing file", "MISSING.RPT", "", 53, 0},
        {"end directly after START", "IN.RPT", "\"START\"\r\n", 62, 0},
        {"end in the middle of a record", "IN.RPT", "\"START\"\r\n\"Q1\",1,2\r\n", 62, 0},
        {"blanks after the last line end", "IN.RPT", std::string(kExampleReport) + "   ", 62, 2},
        {"a number too large", "IN.RPT", "\"START\"\r\n\"Q1\",1E39,0,0,0,0,0,0,0,0,0\r\n", 6, 0},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        if (std::string(c.name) == "IN.RPT") WriteFile("IN.RPT", c.bytes);
        auto state = test::ScriptedState({"N"});
        EXPECT_EQ(ReadAll(*state, {c.name}), c.number) << c.what;
        EXPECT_EQ(static_cast<int>(state->stations.stations.size()), c.stations) << c.what;
        // The reading shows this line before it opens the file, so it is there even for a name
        // that cannot be opened. With the empty name it ends at OF.
        std::string line = std::string(" WORKING ON REPORT WITH FILENAME OF ") + c.name;
        while (line.back() == ' ') line.pop_back();  // rows are compared without trailing blanks
        EXPECT_NE(test::ScreenText(*state).find(line), std::string::npos) << c.what;
    }
}

TEST(ReportReader, LfOnlyLineEndsReadLikeCrLf) {
    ScratchDir dir;
    std::string lf;
    for (char c : std::string(kExampleReport))
        if (c != '\r') lf += c;
    WriteFile("IN.RPT", lf);
    auto state = test::ScriptedState({"N"});
    EXPECT_EQ(ReadAll(*state, {"IN.RPT"}), 0);
    EXPECT_EQ(Callsigns(*state), (std::vector<std::string>{"Q1ABC", "Q2XY"}));
    EXPECT_EQ(state->stations.totals, (Counters{4, 2, 2, 15, 2, 1, 4, 12, 1, 0}));
}

// The limit is tested before a record is counted: 10001 records are taken in,
// the 10002nd stops the reading.
TEST(ReportReader, TenThousandAndFirstRecordIsTakenTheNextStops) {
    ScratchDir dir;
    std::string bytes = "\"START\"\r\n";
    // The counter stands at 10001 when the last of these records comes, so the reading stops there
    // and END is not reached.
    for (int i = 0; i < 10002; ++i) bytes += "\"Q1\",1,0,0,0,0,0,0,0,0,0\r\n";
    bytes += "\"END\",0,0,0,0,0,0,0,0,0,0\r\n";
    WriteFile("IN.RPT", bytes);
    auto state = test::ScriptedState({"N"});
    std::string stop_text;
    try {
        ReadAndAsk(*state, "IN.RPT");
        FAIL() << "no stop";
    } catch (const RecordLimit& r) {
        stop_text = r.stop_text;
    }
    EXPECT_EQ(stop_text, "TOO MANY RECORDS");
    EXPECT_EQ(Of(*state, "Q1")[kConn], 10001.0f);
    EXPECT_EQ(state->records.record_counter, 10001.0f);
    EXPECT_EQ(Row(*state, 14), "WORKING  10001");

    // The counter carries on across files: one record more stops at once.
    CloseAllChannels(state->console.files);
    // No START is needed: the stop left the first report open, so this line is read as a station
    // record and meets the limit.
    WriteFile("TWO.RPT", "\"Q1\",1,0,0,0,0,0,0,0,0,0\r\n");
    EXPECT_THROW(ReadAndAsk(*state, "TWO.RPT"), RecordLimit);
    EXPECT_EQ(Of(*state, "Q1")[kConn], 10001.0f);

    // The stop that follows names the limit; no log record was read.
    EXPECT_THROW(RecordErrorStop(state->console, state->errors, state->records.current_record, stop_text), ProgramEnd);
    const std::string screen = test::ScreenText(*state);
    EXPECT_NE(
        screen.find("Last record inputed --><--\nTHE FOLLOWING RECORD HAS AN ERROR IN IT......\nTOO MANY RECORDS\n"),
        std::string::npos)
        << screen;
}

TEST(ReportReader, CounterLeftByALogRunCounts) {
    ScratchDir dir;
    WriteFile("IN.RPT", kExampleReport);
    auto state = test::ScriptedState({"N"});
    // From 9999, Q1ABC makes it 10000 and Q2XY 10001. The END record then meets the limit, so its
    // totals are not added.
    state->records.record_counter = 9999;
    EXPECT_THROW(ReadAndAsk(*state, "IN.RPT"), RecordLimit);
    EXPECT_EQ(state->records.record_counter, 10001.0f);  // Q1ABC and Q2XY taken in
    EXPECT_EQ(Callsigns(*state), (std::vector<std::string>{"Q1ABC", "Q2XY"}));
    EXPECT_EQ(state->stations.totals[kConn], 0.0f);
}

// The stop comes before the record in hand is taken in: an end record that
// meets the limit has not ended its report.
TEST(ReportReader, AnEndRecordThatMeetsTheLimitLeavesTheReportOpen) {
    ScratchDir dir;
    WriteFile("IN.RPT", "\"START\"\r\n\"END\",1,0,0,0,0,0,0,0,0,0\r\n");
    auto state = test::ScriptedState({"N"});
    // The START line is not held against the limit, which is why the report is open below; the END
    // record is the first to be tested.
    state->records.record_counter = 10001;
    EXPECT_THROW(ReadAndAsk(*state, "IN.RPT"), RecordLimit);
    EXPECT_TRUE(state->report_reader.inside_report);
    EXPECT_EQ(state->stations.totals[kConn], 0.0f);
}

// Files of any bytes: the reading ends normally or with a failure, never
// otherwise, and nothing is left open.
TEST(ReportReader, FilesOfAnyBytesReadWithoutACrash) {
    // Quotes and commas are repeated to come up more often, so that the random text forms items.
    // The NUL is added as a char, because a literal would be cut at it.
    const std::string alphabet =
        std::string("\"\"\",,,,\r\r\n  0123456789.-+EeDdSTARTEND&Hx\t") + '\0' + '\x1A' + '\xFF';
    // The fixed seed and plain remainders, with no standard distribution, give the same files on
    // every run.
    std::mt19937 random(20261220);
    for (int file = 0; file < 300; ++file) {
        ScratchDir dir;
        std::string bytes = "\"START\"\r\n";
        std::size_t size = random() % 3000;
        for (std::size_t i = 0; i < size; ++i) bytes += alphabet[random() % alphabet.size()];
        WriteFile("ANY.RPT", bytes);
        auto state = test::ScriptedState({"N"});
        int number = 0;
        try {
            ReadAndAsk(*state, "ANY.RPT");
        } catch (const Failure& f) {
            number = f.number;
        }
        // Another failure number fails here; an exception of another type escapes the catch and
        // fails the test as well.
        EXPECT_TRUE(number == 0 || number == 62 || number == 6 || number == 9) << number;
        CloseAllChannels(state->console.files);
        EXPECT_LE(StationCount(state->stations), kMaxStations);
    }
}

// Every event, as text, in the order told.
class EventLog final : public ReportReadObserver {
public:
    // One line per event, as name@line:details. StartFound(3, 1) gives start@3:1.
    std::string text;
    void StartFound(long line, int item) override { Add("start", line, std::to_string(item)); }
    void ItemDropped(long line, const std::string& t) override { Add("dropped", line, t); }
    void NotANumber(long line, const std::string& record, std::size_t counter, const std::string& t) override {
        Add("nan", line, record + "/" + std::to_string(counter) + "/" + t);
    }
    void RecordRead(long line, const ReportRecord& r) override {
        std::string numbers;
        for (float n : r.numbers) numbers += std::to_string(n) + " ";
        Add("record", line, r.text + " " + numbers);
    }
    void RecordEndsMidLine(long line, const ReportRecord& r) override { Add("midline", line, r.text); }
    void StationCalledEnd(long line, long dropped) override { Add("endstation", line, std::to_string(dropped)); }
    void EndsInsideReport(long start) override { Add("inside", start, {}); }

private:
    void Add(const char* what, long line, const std::string& t) {
        text += std::string(what) + "@" + std::to_string(line) + ":" + t + "\n";
    }
};

// Each call has its own reader, so no open report carries over from one reading to the next that
// it is compared with.
std::string EventsOf(const std::string& bytes, std::size_t chunk) {
    FileChannel ch = MemoryChannel(bytes, chunk);
    EventLog log;
    ReportReader reader;
    reader.observer = &log;
    BeginReportFile(reader);
    ReportRecord record;
    try {
        while (ReadNextReportRecord(ch, reader, record)) {}
    } catch (const Failure& f) {
        // The failure goes into the text too, so both readings must stop with the same number
        // after the same events.
        log.text += "failure " + std::to_string(f.number);
    }
    return log.text;
}

// The writer's lines are taken whole from the buffer; read one byte at a
// time they are read item by item. Both tell the same events at the same
// lines, among the writer's lines and lines of every other shape.
TEST(ReportReader, WriterLinesTakenWholeTellWhatItemByItemTells) {
    // The first two have the writer's exact shape. The others miss it in one way or another: too
    // few or too many counters, eight digits, a letter for a number, a lone LF or CR, a CR or NUL
    // inside the quotes, a blank in front. The NUL piece needs its length of 10 given, or it would
    // end at the NUL.
    const std::string pieces[] = {
        "\"Q1ABC\",1,2,3,4,5,6,7,8,9,10\r\n",
        "\"END\",1,2,3,4,5,6,7,8,9,10\r\n",
        "\"START\"\r\n",
        "\"Q2\",12345678,0,0,0,0,0,0,0,0,1\r\n",
        "\"Q3\",1,2,3\r\n",
        "\"Q4\",1,2,3,4,5,6,7,8,9,10\n",
        "\"Q5\",1,2,3,4,5,6,7,8,9,X\r\n",
        "\"Q6\",1,2,3,4,5,6,7,8,9,10,11\r\n",
        "\"Q\r7\",1,2,3,4,5,6,7,8,9,10\r\n",
        "\"Q8\",1,2,3,4,5,6,7,8,9,10\r",
        " \"Q9\",1,2,3,4,5,6,7,8,9,1.5\r\n",
        std::string("\"Q\0\",1,2\r\n", 10),  // the NUL inside
    };
    std::mt19937 random(20270102);
    for (int file = 0; file < 300; ++file) {
        std::string bytes;
        // 0 to 39 pieces, far too few to reach the record limit.
        for (auto n = random() % 40; n > 0; --n) bytes += pieces[random() % std::size(pieces)];
        EXPECT_EQ(EventsOf(bytes, kReadBufferSize), EventsOf(bytes, 1)) << bytes;
    }
}

}  // namespace
}  // namespace peld
