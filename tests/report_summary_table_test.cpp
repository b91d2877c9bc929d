/*
 * Checks the summary table as text on its two outputs, a file and the printer. A test fills a
 * StationTable by hand, and TextTable or PrintedTable sends it through WriteSummaryTable into the
 * matching sink and reads back the bytes. The layout is the same on both until a row reaches the
 * printer's 80th column, where the printer breaks the line itself.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <sstream>

#include "console/console_sinks.h"
#include "console/printer.h"
#include "console/screen.h"
#include "os/file_channel.h"
#include "os/file_sink.h"
#include "report/fold_minutes.h"
#include "report/summary_table.h"
#include "support/examples.h"
#include "support/scratch_dir.h"

namespace peld {
namespace {

using test::kExampleTable;
using test::ReadFile;
using test::ScratchDir;

// The worked example before folding.
void FillExample(StationTable& t) {
    // The minutes are still unfolded here, so FoldStationMinutes has to run before the comparison:
    // 85 becomes 1 hour 25, and the 135 of the totals 2 hours 15.
    t.stations.push_back(Station{"Q1ABC", {3, 0, 0, 85, 2, 0, 4, 12, 1, 0}});
    t.stations.push_back(Station{"Q2XY", {1, 2, 0, 50, 0, 1, 0, 0, 0, 0}});
    t.totals = {4, 2, 0, 135, 2, 1, 4, 12, 1, 0};
}

std::string TextTable(const StationTable& table) {
    // The file goes into the current folder, so the caller must hold a ScratchDir. It is closed
    // before it is read back, so that all of the text is in it.
    FileChannels files;
    OpenChannel(files, kTextReportChannel, "TABLE.TXT", ChannelMode::Write);
    FileSink file(Channel(files, kTextReportChannel));
    WriteSummaryTable(table, file);
    CloseChannel(files, kTextReportChannel);
    return ReadFile("TABLE.TXT");
}

// The printer on a plain file path: what the printer is sent, byte for byte.
std::string PrintedTable(const StationTable& table) {
    test::WriteFile("PRINTER.OUT", "");
    Printer lpt1;
    lpt1.destination = "PRINTER.OUT";
    Screen screen;
    PrinterSink printer(lpt1, screen);
    WriteSummaryTable(table, printer);
    // The table is ended and the printer shut down before the file is read, in that order.
    PrinterEndTable(lpt1, screen);
    PrinterShutdown(lpt1, screen);
    return ReadFile("PRINTER.OUT");
}

TEST(SummaryTable, WorkedExampleOnFileAndPrinter) {
    ScratchDir dir;
    StationTable table;
    FillExample(table);
    FoldStationMinutes(table);
    EXPECT_EQ(TextTable(table), kExampleTable);
    EXPECT_EQ(PrintedTable(table), kExampleTable);
}

// The header keeps its own text, but its headings are the counters' names,
// the names the export and the page show.
TEST(SummaryTable, HeaderHeadingsAreTheCounterNames) {
    std::vector<std::string> headings;
    // Splitting at blanks works as long as no counter name has a blank in it.
    std::istringstream words{std::string(kSummaryHeader)};
    for (std::string w; words >> w;) headings.push_back(w);
    std::vector<std::string> names{std::string(kCallsignName)};
    for (std::string_view n : kCounterNames) names.emplace_back(n);
    EXPECT_EQ(headings, names);
}

TEST(SummaryTable, EmptyTableIsHeaderAndTotals) {
    ScratchDir dir;
    EXPECT_EQ(TextTable(StationTable{}),
              std::string(kSummaryHeader) + "\r\n" +
                  "TOTALS    0      0      0      0      0      0      0      0      0      0 \r\n");
}

struct RowCase {
    const char* what;
    std::string callsign;
    Counters counters;
    std::string row;  // the station's lines, without the header and totals
};

TEST(SummaryTable, WideCallsignsAndValuesContinueOnTheNextLine) {
    // The callsign field is 9 wide and the first nine counter fields are 7 wide. A callsign is
    // followed by a blank, and a number has a sign place before it and a blank after it. So 8
    // characters fit and 9 do not; " 12345 " fills 7 places, while " 123456 " needs 8. What
    // follows an item that is too wide goes to the next line but keeps its own column, as the
    // padding there shows.
    const RowCase cases[] = {
        {"8-character callsign fits",
         "Q1ABCDEF",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         "Q1ABCDEF  1      2      3      4      5      6      7      8      9      10 \r\n"},
        {"9-character callsign pushes the row",
         "Q1ABCDEFG",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         "Q1ABCDEFG \r\n"
         "          1      2      3      4      5      6      7      8      9      10 \r\n"},
        {"five digits fill their column",
         "Q1",
         {12345, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         "Q1        12345  0      0      0      0      0      0      0      0      0 \r\n"},
        {"six digits push the rest",
         "Q1",
         {123456, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         "Q1        123456 \r\n"
         "                 0      0      0      0      0      0      0      0      0 \r\n"},
        {"negative and fractional values",
         "Q1",
         {-3, 0, 0, 30.5f, 0, 0, 0, 0, 0, 0},
         "Q1       -3      0      0      30.5   0      0      0      0      0      0 \r\n"},
        {"last column has no width on a file",
         "Q1",
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 1234567},
         "Q1        0      0      0      0      0      0      0      0      0      1234567 \r\n"},
    };
    for (const RowCase& c : cases) {
        ScratchDir dir;
        StationTable table;
        table.stations.push_back(Station{c.callsign, c.counters});
        std::string text = TextTable(table);
        std::string header = std::string(kSummaryHeader) + "\r\n";
        // The row is cut out between the header and the totals line, so a case states just the
        // station's lines, however many they are.
        std::size_t totals = text.find("TOTALS ");
        ASSERT_NE(totals, std::string::npos) << c.what;
        EXPECT_EQ(text.substr(header.size(), totals - header.size()), c.row) << c.what;
    }
}

TEST(SummaryTable, PrinterLastColumnWithEightAndNineCharacterItems) {
    // Only the tenth counter differs, as the other nine end at column 72. Unlike the items pushed
    // on in the cases above, the 9-character one starts again at the left edge, not in its column.
    struct PrinterCase {
        float kt;
        std::string row;
    } cases[] = {
        // " 123456 " is 8 characters at column 73: the printer ends the line
        // itself after column 80, and the row's own line end adds an empty line.
        {123456.0f, "Q1        0      0      0      0      0      0      0      0      0      123456 \r\n\r\n"},
        // " 1234567 " is 9 characters: it is moved to the next line first.
        {1234567.0f,
         "Q1        0      0      0      0      0      0      0      0      0     \r\n"
         " 1234567 \r\n"},
    };
    for (const PrinterCase& c : cases) {
        ScratchDir dir;
        StationTable table;
        table.stations.push_back(Station{"Q1", {0, 0, 0, 0, 0, 0, 0, 0, 0, c.kt}});
        std::string text = PrintedTable(table);
        std::string header = std::string(kSummaryHeader) + "\r\n";
        std::size_t totals = text.find("TOTALS ");
        ASSERT_NE(totals, std::string::npos);
        EXPECT_EQ(text.substr(header.size(), totals - header.size()), c.row) << c.kt;
    }
}

}  // namespace
}  // namespace peld
