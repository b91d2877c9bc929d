// The table on paper: the title above it, pages with the header again at the
// top of each, a row never split from its continuation lines, the number of
// each page at its foot.
#include "table/table_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace peld {
namespace {

const std::string kHeader = " CALL   CONN   REJ'S";

std::string Table(int rows, int long_row = -1) {
    std::string table = kHeader + "\r\n";
    for (int i = 0; i < rows; ++i) {
        table += "Q" + std::to_string(i) + "     1      0\r\n";
        if (i == long_row) table += "            7      0\r\n";
    }
    return table + "TOTALS   " + std::to_string(rows) + "      0\r\n";
}

std::vector<std::string> Pages(const std::string& text) {
    std::vector<std::string> pages(1);
    for (char c : text) {
        if (c == '\f')
            pages.emplace_back();
        else
            pages.back() += c;
    }
    return pages;
}

int LineCount(const std::string& page) {
    int n = 0;
    for (std::size_t at = page.find("\r\n"); at != std::string::npos; at = page.find("\r\n", at + 2)) ++n;
    return n;
}

TEST(TablePages, TheTitleLineSaysThePeriodAndWhenItWasMade) {
    const std::vector<std::string> year = {"JAN.RPT", "FEB.RPT", "MAR.RPT", "APR.RPT"};
    const struct {
        const char* what;
        std::string dates;
        std::vector<std::string> unnamed;  // files whose history says no dates
        const char* period;
    } cases[] = {
        {"histories alone", "Jan 01 2026 - Dec 31 2026", {}, "Jan 01 2026 - Dec 31 2026"},
        {"one file without", "", {"DEC.RPT"}, "DEC.RPT"},
        {"three without", "", {"A.RPT", "B.RPT", "C.RPT"}, "A.RPT, B.RPT, C.RPT"},
        {"more than three: the first and the last", "", year, "JAN.RPT ... APR.RPT (4 files)"},
        {"some of each", "Oct 01 2026 - Nov 30 2026", {"DEC.RPT"}, "Oct 01 2026 - Nov 30 2026 and DEC.RPT"},
        {"nothing", "", {}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(PeriodText(c.dates, c.unnamed), c.period) << c.what;

    EXPECT_EQ(TitleLine("VORN BBS", "Dec 2026", "2027-01-01 00:00 UTC"),
              "VORN BBS   Dec 2026   made 2027-01-01 00:00 UTC");
    // A title or a file name cannot end the line or reach a terminal as a
    // control; UTF-8 stays.
    EXPECT_EQ(TitleLine("V\xc3\xa9\x1b[2J", "A\r\nB.RPT", "2027-01-01 00:00 UTC"),
              "V\xc3\xa9?[2J   A??B.RPT   made 2027-01-01 00:00 UTC");
}

TEST(TablePages, TheTitleStandsAboveTheTableAsItIs) {
    EXPECT_EQ(TitledTable(Table(1), "VORN 2026"), "VORN 2026\r\n" + Table(1));
}

TEST(TablePages, EveryPageHasTheTitleTheHeaderAndItsNumber) {
    const struct {
        const char* what;
        int rows;
        int page_length;
        int long_row;
        std::vector<int> lines;  // of each page
    } cases[] = {
        {"a month on one page", 20, 60, -1, {25}},
        {"exactly a page", 55, 60, -1, {60}},
        {"one row more", 56, 60, -1, {60, 5}},
        {"a year of 130 stations", 130, 60, -1, {60, 60, 23}},
        {"a row kept with its continuation line", 56, 60, 55, {59, 7}},
        {"a page too short is made long enough", 3, 2, -1, {6, 6}},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> pages = Pages(PagedTable(Table(c.rows, c.long_row), "VORN 2026", c.page_length));
        ASSERT_EQ(pages.size(), c.lines.size()) << c.what;
        for (std::size_t p = 0; p < pages.size(); ++p) {
            EXPECT_EQ(LineCount(pages[p]), c.lines[p]) << c.what << ", page " << p + 1;
            EXPECT_TRUE(pages[p].starts_with("VORN 2026\r\n" + kHeader + "\r\n")) << c.what << ", page " << p + 1;
            const std::string foot =
                "\r\npage " + std::to_string(p + 1) + " of " + std::to_string(pages.size()) + "\r\n";
            EXPECT_TRUE(pages[p].ends_with(foot)) << c.what << ", page " << p + 1;
        }
    }
    // The long row's continuation line went over with it.
    const std::vector<std::string> pages = Pages(PagedTable(Table(56, 55), "T", 60));
    EXPECT_NE(pages[1].find("Q55     1      0\r\n            7      0\r\n"), std::string::npos);
    // So does the blank line the printer leaves after a row of 80 columns.
    const std::string row80 = "Q80" + std::string(77, '7');
    const std::string printed = kHeader + "\r\nQ1\r\nQ2\r\n" + row80 + "\r\n\r\nTOTALS\r\n";
    const std::vector<std::string> paper = Pages(PagedTable(printed, "T", 7));
    ASSERT_EQ(paper.size(), 2u);
    EXPECT_EQ(paper[1], "T\r\n" + kHeader + "\r\n" + row80 + "\r\n\r\nTOTALS\r\n\r\npage 2 of 2\r\n");
}

}  // namespace
}  // namespace peld
