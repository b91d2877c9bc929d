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
}

}  // namespace
}  // namespace peld
