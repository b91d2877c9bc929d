// The fit, zone and tab rules and the line ends on the screen (80 columns), on
// a text file (no width) and on the printer (80 columns, its own line end).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/console_sinks.h"
#include "console/printer.h"
#include "os/file_sink.h"
#include "support/scratch_dir.h"
#include "support/test_console.h"

namespace peld {
namespace {

using test::ReadFile;
using test::ScratchDir;

// One output call of a statement.
struct Op {
    // The kind decides which other field counts: Text reads text, Number and Integer read number,
    // Tab reads column, and Zone and End read none of them.
    enum Kind { Text, Number, Integer, Zone, Tab, End } kind;
    std::string text;
    // Holds whole numbers for Integer as well. A float represents every 16-bit integer exactly, so
    // the trip through this field loses nothing.
    float number = 0;
    int column = 0;
};
Op T(std::string s) { return {Op::Text, std::move(s), 0, 0}; }
Op N(float v) { return {Op::Number, "", v, 0}; }
// The value must fit in 16 bits, because Apply casts it back to std::int16_t before writing.
Op I(int v) { return {Op::Integer, "", static_cast<float>(v), 0}; }
Op Z() { return {Op::Zone, "", 0, 0}; }
Op Tab(int c) { return {Op::Tab, "", 0, c}; }
Op E() { return {Op::End, "", 0, 0}; }

// Replays the calls in order on one sink, so the column left by one call is where the next begins.
// It takes the base class, which lets the same kinds of steps drive the screen, a file and the
// printer.
void Apply(OutputSink& sink, const std::vector<Op>& ops) {
    for (const Op& op : ops) {
        switch (op.kind) {
            case Op::Text: WriteText(sink, op.text); break;
            case Op::Number: WriteNumber(sink, op.number); break;
            case Op::Integer: WriteInteger(sink, static_cast<std::int16_t>(op.number)); break;
            case Op::Zone: NextZone(sink); break;
            case Op::Tab: TabTo(sink, op.column); break;
            case Op::End: EndLine(sink); break;
        }
    }
}

// Columns count from 1, so n characters at the start of a line leave the cursor in column n + 1:
// Str(43, 'a') puts it in column 44.
std::string Str(std::size_t n, char c) { return std::string(n, c); }

struct ScreenCase {
    const char* what;
    std::vector<Op> ops;
    std::vector<std::string> rows;  // rows from 1, trailing blanks removed
    // A row filled to column 80 leaves the cursor at column 1 of the row below, which is why a
    // single full row expects 2, 1.
    int row, col;                   // the cursor afterwards
};

// Zones are 14 columns wide and start at 1, 15, 29, 43 and 57. From column 44 the next zone needs
// 13 blanks to reach 57; from 57 onwards there is no further zone on the line, so the line ends
// instead.
TEST(OutputSink, ScreenFitZoneAndTabRules) {
    // The fit cases sit on either side of the limit. 12345 is written as 7 characters, a sign
    // position, five digits and a trailing blank: after 73 characters it ends in column 80 and
    // stays, after 74 it would need column 81 and moves to the next row.
    const ScreenCase cases[] = {
        {"station number then next zone lands in column 29",
         {T("NOW WORKING ON LOG "), N(1), Z(), T("K1ABC")},
         {"NOW WORKING ON LOG  1       K1ABC"},
         1,
         34},
        {"three-digit station number still reaches column 29",
         {T("NOW WORKING ON LOG "), N(999), Z(), T("K1ABC")},
         {"NOW WORKING ON LOG  999     K1ABC"},
         1,
         34},
        {"failure number at column 1 then next zone: column 15",
         {I(53), Z(), T("LPT1")},
         {" 53           LPT1"},
         1,
         19},
        {"next zone from column 1 is a whole zone on", {Z(), T("X")}, {Str(14, ' ') + "X"}, 1, 16},
        {"next zone from column 44 reaches the last zone, 57",
         {T(Str(43, 'a')), Z(), T("X")},
         {Str(43, 'a') + Str(13, ' ') + "X"},
         1,
         58},
        {"next zone at column 60 ends the line instead", {T(Str(59, 'a')), Z(), T("X")}, {Str(59, 'a'), "X"}, 2, 2},
        {"next zone at zone start 57 ends the line", {T(Str(56, 'a')), Z()}, {Str(56, 'a')}, 2, 1},
        {"tab back from 12 to 10: line end and nine blanks",
         {T(Str(11, 'a')), Tab(10), T("X")},
         {Str(11, 'a'), Str(9, ' ') + "X"},
         2,
         11},
        {"tab to the current column writes nothing", {T("abc"), Tab(4), T("X")}, {"abcX"}, 1, 5},
        {"tab forward writes blanks", {T("abc"), Tab(10), T("X")}, {"abc      X"}, 1, 11},
        {"tab below 1 counts as 1", {T("abc"), Tab(0), T("X")}, {"abc", "X"}, 2, 2},
        {"tab past the width is taken modulo 80", {Tab(85), T("X")}, {"    X"}, 1, 6},
        {"tab to 80 stays 80", {Tab(80), T("X")}, {Str(79, ' ') + "X"}, 2, 1},
        {"a text that fits exactly ends in column 80",
         {T(Str(73, 'a')), T("1234567")},
         {Str(73, 'a') + "1234567"},
         2,
         1},
        {"a text one longer than the room starts a new line",
         {T(Str(74, 'a')), T("1234567")},
         {Str(74, 'a'), "1234567"},
         2,
         8},
        {"a number counts its sign position and trailing blank",
         {T(Str(74, 'a')), N(12345)},
         {Str(74, 'a'), " 12345"},
         2,
         8},
        {"the same number fits one column earlier", {T(Str(73, 'a')), N(12345)}, {Str(73, 'a') + " 12345"}, 2, 1},
        {"an item longer than a line starts at column 1 and wraps",
         {T("ab"), T(Str(100, 'x'))},
         {"ab", Str(80, 'x'), Str(20, 'x')},
         3,
         21},
        {"at column 1 a long item is not preceded by a line end",
         {T(Str(100, 'x'))},
         {Str(80, 'x'), Str(20, 'x')},
         2,
         21},
        {"an empty text writes nothing", {T("ab"), T(""), T("c")}, {"abc"}, 1, 4},
        {"control characters take no column", {T("a\tb\x1b[2Jc")}, {"ab[2Jc"}, 1, 7},
    };
    // A new Console for each case puts the cursor back at row 1, column 1, which the expected rows
    // and columns count on.
    for (const ScreenCase& c : cases) {
        Console console;
        ScreenSink screen(console.screen);
        Apply(screen, c.ops);
        for (std::size_t r = 0; r < c.rows.size(); ++r)
            EXPECT_EQ(test::Row(console.screen, static_cast<int>(r) + 1), c.rows[r]) << c.what << ", row " << r + 1;
        // The row below the last expected one must be empty, so a stray extra line or an unwanted
        // wrap fails the case.
        EXPECT_EQ(test::Row(console.screen, static_cast<int>(c.rows.size()) + 1), "") << c.what;
        EXPECT_EQ(console.screen.row, c.row) << c.what;
        // The column shows what the trimmed rows hide: " 12345" looks 6 characters long, but its
        // trailing blank leaves the cursor in column 8.
        EXPECT_EQ(console.screen.col, c.col) << c.what;
    }
}

TEST(OutputSink, ScreenLineEndScrollsRowsOneToTwentyFour) {
    Console console;
    ScreenSink screen(console.screen);
    // Row 25 is written first, so that every later scroll has a chance to disturb it.
    MoveCursor(console.screen, 25, 1);
    WriteText(screen, "BOTTOM");  // row 25 stays where it is
    for (int i = 1; i <= 26; ++i) {
        MoveCursor(console.screen, i <= 24 ? i : 24, 1);
        WriteText(screen, "line " + std::to_string(i));
        EndLine(screen);
    }
    EXPECT_EQ(console.screen.row, 24);
    EXPECT_EQ(console.screen.col, 1);
    // 26 lines on 24 rows: every line end on row 24 scrolled once.
    EXPECT_EQ(test::Row(console.screen, 1), "line 4");
    EXPECT_EQ(test::Row(console.screen, 21), "line 24");
    EXPECT_EQ(test::Row(console.screen, 22), "line 25");
    EXPECT_EQ(test::Row(console.screen, 23), "line 26");
    EXPECT_EQ(test::Row(console.screen, 24), "");
    EXPECT_EQ(test::Row(console.screen, 25), "BOTTOM");
}

// The bytes are compared whole, with trailing blanks and CR LF, unlike the trimmed rows of a
// ScreenCase.
struct FileCase {
    const char* what;
    std::vector<Op> ops;
    std::string bytes;
};

TEST(OutputSink, TextFileHasNoWidth) {
    // With no width, column 60 still has a next zone at 71 (11 blanks), and after the X at 71
    // another at 85 (13 blanks). Tab 260 becomes 5, so after "ab" two blanks are written.
    const FileCase cases[] = {
        {"a 300-character line stays one line", {T(Str(300, 'x')), E()}, Str(300, 'x') + "\r\n"},
        {"no fit rule", {T(Str(75, 'a')), N(1234567), E()}, Str(75, 'a') + " 1234567 \r\n"},
        {"zones go on past column 80",
         {T(Str(59, 'a')), Z(), T("X"), Z(), T("Y")},
         Str(59, 'a') + Str(11, ' ') + "X" + Str(13, ' ') + "Y"},
        {"next zone from column 1", {Z(), T("X"), E()}, Str(14, ' ') + "X\r\n"},
        {"tab back: CR LF and blanks", {T(Str(11, 'a')), Tab(10), T("X")}, Str(11, 'a') + "\r\n" + Str(9, ' ') + "X"},
        {"tab 100 stands unchanged on a file", {Tab(100), T("X")}, Str(99, ' ') + "X"},
        {"tab past 255 is taken modulo 255", {T("ab"), Tab(260), T("X")}, "ab  X"},
        {"the column survives from one statement to the next",
         {T("abc"), T("def"), Tab(10), T("X"), E(), T("Y"), E()},
         "abcdef   X\r\nY\r\n"},
        {"control characters reach the file unchanged and take no column", {T("a\tb"), Tab(4), T("X")}, "a\tb X"},
        {"numbers and integers with their blanks", {N(-3), N(0.5f), I(53), E()}, "-3  .5  53 \r\n"},
    };
    for (const FileCase& c : cases) {
        // Declared before the Console, so it is destroyed after it.
        ScratchDir dir;
        Console console;
        OpenChannel(console.files, kTextReportChannel, "TABLE.TXT", ChannelMode::Write);
        // The channel has to be open by now, since the sink is built on it.
        FileSink file(Channel(console.files, kTextReportChannel));
        Apply(file, c.ops);
        CloseChannel(console.files, kTextReportChannel);
        EXPECT_EQ(ReadFile("TABLE.TXT"), c.bytes) << c.what;
    }
}

// Interleaves two sinks to show that neither moves the other's column. The screen stands in column
// 12 when the file tabs to 5; with a shared column that would be a tab back and would start with a
// line end.
TEST(OutputSink, FileSinkColumnIsItsOwn) {
    ScratchDir dir;
    Console console;
    ScreenSink screen(console.screen);
    WriteText(screen, "screen text");
    OpenChannel(console.files, kTextReportChannel, "T.TXT", ChannelMode::Write);
    FileSink file(Channel(console.files, kTextReportChannel));
    TabTo(file, 5);
    WriteText(file, "F");
    // Three blanks from column 12 to 15. Had the file's position, column 6, been used, there would
    // be nine.
    TabTo(screen, 15);
    WriteText(screen, "S");
    CloseChannel(console.files, kTextReportChannel);
    EXPECT_EQ(ReadFile("T.TXT"), "    F");
    EXPECT_EQ(test::Row(console.screen, 1), "screen text   S");
}

struct PrinterCase {
    const char* what;
    std::vector<Op> ops;
    std::string bytes;
};

// The printer ends a line itself once 80 characters are on it, so an EndLine straight after adds
// an empty line: 72 + 8 gives two line ends in a row. With 72 + 9 the item moves down first, and
// EndLine only closes its line.
TEST(OutputSink, PrinterEndsItsLineAtColumnEighty) {
    const PrinterCase cases[] = {
        {"8 characters at column 73 fit; the printer ends the line; EndLine gives an empty line",
         {T(Str(72, 'a')), T("12345678"), E()},
         Str(72, 'a') + "12345678\r\n\r\n"},
        {"9 characters at column 73 go to the next line first",
         {T(Str(72, 'a')), T("123456789"), E()},
         Str(72, 'a') + "\r\n123456789\r\n"},
        {"a number of 8 with its blanks at column 73 fits",
         {T(Str(72, 'a')), N(123456), E()},
         Str(72, 'a') + " 123456 \r\n\r\n"},
        {"an item longer than a line is cut into printed lines",
         {T(Str(100, 'x')), E()},
         Str(80, 'x') + "\r\n" + Str(20, 'x') + "\r\n"},
        {"next zone at column 60 ends the line", {T(Str(59, 'a')), Z(), T("X"), E()}, Str(59, 'a') + "\r\nX\r\n"},
        {"tab back", {T(Str(11, 'a')), Tab(10), T("X"), E()}, Str(11, 'a') + "\r\n" + Str(9, ' ') + "X\r\n"},
        {"tab 85 is column 5", {Tab(85), T("X"), E()}, "    X\r\n"},
    };
    for (const PrinterCase& c : cases) {
        ScratchDir dir;
        std::string path = (dir.path() / "lpt1.out").string();
        test::WriteFile(path, "");
        {
            Console console;
            // A destination with no leading "|" is opened as a path, not run as a command, so the
            // printed bytes land in this file.
            console.printer.destination = path;
            PrinterSink printer(console.printer, console.screen);
            Apply(printer, c.ops);
            // The table is ended and the printer shut down while the console still exists, and the
            // file is read only after both.
            PrinterEndTable(console.printer, console.screen);
            PrinterShutdown(console.printer, console.screen);
        }
        EXPECT_EQ(ReadFile(path), c.bytes) << c.what;
    }
}

}  // namespace
}  // namespace peld
