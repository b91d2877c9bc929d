// The summary table on paper: a title line above it, and on a printer or in
// a file meant for one, pages of a set number of lines, each with the title
// and the column header again at its top and its number at its foot, so that
// the second sheet of a year of stations still says what its columns are.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace peld {

inline constexpr int kDefaultPageLength = 60;
// A page must hold its title, the header, a row and its number.
inline constexpr int kShortestPage = 6;
inline constexpr int kLongestPage = 9999;

inline constexpr const char* kDefaultTableTitle = "Station statistics";

// The period of the title line: `dates`, the days the files' histories cover
// (PeriodSpan's label), and the names of the files whose history says none,
// in the order given; more than three of them as the first and the last.
std::string PeriodText(const std::string& dates, const std::vector<std::string>& unnamed);

// "TITLE   PERIOD   made TIME": one line, every control in it as '?' (a
// title or a file name must not end the line or move a terminal's cursor).
std::string TitleLine(std::string_view title, std::string_view period, std::string_view made);

// The table as WriteSummaryTable writes it (CR LF lines, the header first)
// under a title line: `title`, then the table, unchanged.
std::string TitledTable(std::string_view table, std::string_view title);

// The same in pages of `page_length` lines (at least kShortestPage): each page
// is the title, the header, as many rows as fit with the continuation lines of
// a row kept with it, a blank line and "page N of M" at the foot; a form feed
// begins each page after the first. A row whose lines do not fit on a page at
// all stands on one of its own, past the length.
std::string PagedTable(std::string_view table, std::string_view title, int page_length);

}  // namespace peld
