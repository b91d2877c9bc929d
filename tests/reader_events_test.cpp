// What the readers tell an observer: each event in order, as a short word, for
// bytes handed over a few at a time so that every event also falls on a
// refill of the buffer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "errors/failure.h"
#include "ingest/pass1.h"
#include "os/file_channel.h"
#include "report/report_reader.h"
#include "support/log_lines.h"

namespace peld {
namespace {

// Turns the callbacks into one comma-separated string, so that a single comparison checks which
// events came, how often and in what order.
class LogEvents final : public Pass1Observer {
public:
    std::string said;
    void LineEnded(LineEnd kind) override {
        // Indexed by the value of LineEnd, so the words must stand in the order of its
        // enumerators, and a new enumerator needs a word here.
        const char* words[] = {"crlf", "cr", "join-lf", "join-cr"};
        Say(words[static_cast<int>(kind)]);
    }
    void NulDropped() override { Say("nul"); }
    void CtrlZ() override { Say("ctrl-z"); }
    void ShortLine(std::string_view) override { Say("short"); }
    void CallsignRefused(const std::string& callsign, int failure) override {
        Say("refused " + callsign + " " + std::to_string(failure));
    }
    void StampUnreadable(std::string_view) override { Say("no-stamp"); }
    void Record(std::string_view, RecordUse use, const std::string& callsign, const RecordStamp&) override {
        // Any use other than Station and ShortLine is written as "dropped". Only a station's
        // record shows its callsign.
        Say(use == RecordUse::Station ? "station " + callsign : use == RecordUse::ShortLine ? "record" : "dropped");
    }

private:
    void Say(const std::string& word) { said += (said.empty() ? "" : ", ") + word; }
};

// chunk is the number of bytes handed over at each refill; the events must not depend on it.
std::string LogEventsOf(const std::string& bytes, std::size_t chunk) {
    FileChannel ch = MemoryChannel(bytes, chunk);
    LogEvents events;
    ObserveLog(ch, events);
    return events.said;
}

TEST(ReaderEvents, TheLogReaderTellsWhatItDoesWithEachByte) {
    const std::string line = test::LogLine("BBS Q1ABC", 1);
    // The seven characters of "MON DEC" replace the first seven of the line, so its length and the
    // columns behind them stay the same.
    const std::string upper = "MON DEC" + line.substr(7);
    // The expected words show the order of the callbacks: a line's end is told before its record,
    // and a complaint about the line comes between the two. A last line without a line end gives
    // its record alone. A NUL between CR and LF is dropped without breaking the pair, hence "nul,
    // nul, crlf". Nothing behind a Ctrl-Z is told.
    struct Case {
        const char* what;
        std::string bytes;
        const char* said;
    } cases[] = {
        {"CR LF and CR alone", line + "\r\n" + line + "\r", "crlf, station Q1ABC, cr, station Q1ABC"},
        {"an LF alone joins", line + "\n" + line + "\r\n", "join-lf, crlf, station Q1ABC"},
        {"a CR after a joining LF joins too", line + "\n\r" + line, "join-lf, join-cr, station Q1ABC"},
        {"NULs, before and inside a CR LF", std::string("\0", 1) + line + "\r" + std::string("\0", 1) + "\n",
         "nul, nul, crlf, station Q1ABC"},
        {"a Ctrl-Z ends the file", line + "\r\n\x1A" + line, "crlf, station Q1ABC, ctrl-z"},
        {"an extra LF after the last line", line + "\r\n\n", "crlf, station Q1ABC, join-lf, short, record"},
        {"a short line", "short\r\n", "crlf, short, record"},
        {"a line without a stamp", "x" + line.substr(1) + "\r\n", "crlf, no-stamp, station Q1ABC"},
        {"upper-case stamps are stamps", upper + "\r\n", "crlf, station Q1ABC"},
        {"a refused callsign", test::LogLine("BBS Q1.AB", 1) + "\r\n", "crlf, refused Q1.AB 64, station Q1.AB"},
        {"a restart is dropped", test::LogLine("Rest", 1) + "\r\n", "crlf, dropped"},
    };
    // With one byte at a time, every look at the byte after a CR needs a refill. A failure names
    // the case and the size.
    for (const Case& c : cases)
        for (std::size_t chunk : {std::size_t{1}, std::size_t{3}, std::size_t{4096}})
            EXPECT_EQ(LogEventsOf(c.bytes, chunk), c.said) << c.what << ", " << chunk << " at a time";
}

// Writes each event with the line it belongs to as @line, since the places are what these cases
// check.
class ReportEvents final : public ReportReadObserver {
public:
    std::string said;
    void StartFound(long line, int item) override { Say("start " + At(line) + " item " + std::to_string(item)); }
    void ItemDropped(long line, const std::string& text) override { Say("drop " + At(line) + " " + text); }
    void NotANumber(long line, const std::string& record, std::size_t counter, const std::string& text) override {
        Say("nan " + At(line) + " " + record + "#" + std::to_string(counter) + " " + text);
    }
    void RecordRead(long line, const ReportRecord& record) override { Say(record.text + " " + At(line)); }
    void RecordEndsMidLine(long line, const ReportRecord&) override { Say("mid-line " + At(line)); }
    void StationCalledEnd(long line, long dropped) override {
        Say("station END " + At(line) + " dropping " + std::to_string(dropped));
    }
    void EndsInsideReport(long start_line) override { Say("open since " + At(start_line)); }

private:
    static std::string At(long line) { return "@" + std::to_string(line); }
    void Say(const std::string& word) { said += (said.empty() ? "" : ", ") + word; }
};

std::string ReportEventsOf(const std::string& bytes, std::size_t chunk) {
    FileChannel ch = MemoryChannel(bytes, chunk);
    ReportEvents events;
    ReportReader reader;
    // Set before BeginReportFile, so the observer is in place from the first step. The reader
    // keeps only a pointer; events is declared earlier and so outlives it.
    reader.observer = &events;
    BeginReportFile(reader);
    ReportRecord record;
    try {
        // The body is empty because the observer collects everything; the record is only a place
        // to read into.
        while (ReadNextReportRecord(ch, reader, record)) {}
    } catch (const Failure& f) {
        // The failure is added behind the events told so far, so a case can check what was
        // reported before the reading stopped.
        return events.said + ", failure " + std::to_string(f.number);
    }
    return events.said;
}

TEST(ReaderEvents, TheReportReaderTellsWhereItFindsThings) {
    const std::string ten = ",1,2,3,4,5,6,7,8,9,10";
    struct Case {
        const char* what;
        std::string bytes;
        const char* said;
    } cases[] = {
        {"the writer's layout", "\"START\"\r\n\"Q1\"" + ten + "\r\n\"END\"" + ten + "\r\n",
         "start @1 item 1, Q1 @2, END @3"},
        {"a heading before START", "Heading\r\n\"NOV\",\"START\"\n\"Q1\"" + ten + "\n\"END\"" + ten,
         "drop @1 Heading, drop @2 NOV, start @2 item 2, Q1 @3, END @4"},
        {"the last counter on the next line", "\"START\"\r\n\"Q1\",1,2,3,4,5,6,7,8,9\r\n10\r\n\"END\"" + ten,
         "start @1 item 1, Q1 @2, END @4"},
        {"a short line takes the next line's callsign as a number",
         "\"START\"\r\n\"Q1\",1,2,3,4,5,6,7,8,9\r\n\"Q2\"" + ten + "\r\n\"END\"" + ten + "\r\n",
         "start @1 item 1, nan @3 Q1#9 \"Q2\", Q1 @2, mid-line @3, nan @4 1#9 \"END\", 1 @3, mid-line @4, failure 62"},
        {"a station called END", "\"START\"\r\n\"END\"" + ten + "\r\n\"Q2\"" + ten + "\r\n\"END\"" + ten + "\r\n",
         "start @1 item 1, END @2, drop @3 Q2, drop @3 1, drop @3 2, drop @3 3, drop @3 4, drop @3 5, drop @3 6, "
         "drop @3 7, drop @3 8, drop @3 9, drop @3 10, drop @4 END, station END @2 dropping 1, drop @4 1, drop @4 2, "
         "drop @4 3, "
         "drop @4 4, drop @4 5, drop @4 6, drop @4 7, drop @4 8, drop @4 9, drop @4 10"},
        {"a file without END", "\"START\"\r\n\"Q1\"" + ten + "\r\n", "start @1 item 1, Q1 @2, open since @1"},
        {"a quoted text over two lines", "\"START\"\r\n\"Q\r\n1\"" + ten + "\r\n\"END\"" + ten,
         "start @1 item 1, Q\r\n1 @2, END @4"},
    };
    // Five bytes make the refills fall inside callsigns, numbers and line ends at shifting places,
    // where one byte makes them fall everywhere.
    for (const Case& c : cases)
        for (std::size_t chunk : {std::size_t{1}, std::size_t{5}, std::size_t{4096}})
            EXPECT_EQ(ReportEventsOf(c.bytes, chunk), c.said) << c.what << ", " << chunk << " at a time";
}

}  // namespace
}  // namespace peld
