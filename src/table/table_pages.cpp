#include "table/table_pages.h"

#include <vector>

#include "text/printable_text.h"

namespace peld {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// The lines of a CR LF text, each without its line end.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find(kLineEnd);
        if (end == std::string_view::npos) {
            lines.push_back(text);
            break;
        }
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + kLineEnd.size());
    }
    return lines;
}

// A row of the table and its continuation lines: a value or a callsign that
// runs past its column pushes the rest of the row onto lines that begin with
// blanks, where a row begins with its callsign.
std::vector<std::vector<std::string_view>> Rows(const std::vector<std::string_view>& lines) {
    std::vector<std::vector<std::string_view>> rows;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // The blank line the printer leaves after a row of exactly 80
        // columns stays with that row.
        if (rows.empty() || (!lines[i].empty() && lines[i][0] != ' ')) rows.emplace_back();
        rows.back().push_back(lines[i]);
    }
    return rows;
}

void Add(std::string& out, std::string_view line) {
    out += line;
    out += kLineEnd;
}

}  // namespace

std::string PeriodText(const std::string& dates, const std::vector<std::string>& unnamed) {
    std::string names;
    if (unnamed.size() > 3) {
        names = unnamed.front() + " ... " + unnamed.back() + " (" + std::to_string(unnamed.size()) + " files)";
    } else {
        for (const std::string& name : unnamed) names += (names.empty() ? "" : ", ") + name;
    }
    if (dates.empty()) return names;
    if (names.empty()) return dates;
    return dates + " and " + names;
}

std::string TitleLine(std::string_view title, std::string_view period, std::string_view made) {
    std::string line(title);
    if (!period.empty()) line += "   " + std::string(period);
    if (!made.empty()) line += "   made " + std::string(made);
    return PrintableText(line);
}

std::string TitledTable(std::string_view table, std::string_view title) {
    std::string out;
    Add(out, title);
    out += table;
    return out;
}

std::string PagedTable(std::string_view table, std::string_view title, int page_length) {
    const std::vector<std::string_view> lines = Lines(table);
    if (lines.empty()) return TitledTable(table, title);
    const std::string_view header = lines.front();
    const std::vector<std::vector<std::string_view>> rows = Rows(lines);
    // Title and header above, a blank line and the number below.
    const std::size_t room = static_cast<std::size_t>(page_length < kShortestPage ? kShortestPage : page_length) - 4;

    std::vector<std::vector<const std::vector<std::string_view>*>> pages(1);
    std::size_t used = 0;
    for (const auto& row : rows) {
        if (used > 0 && used + row.size() > room) {
            pages.emplace_back();
            used = 0;
        }
        pages.back().push_back(&row);
        used += row.size();
    }
    std::string out;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        if (p > 0) out += '\f';
        Add(out, title);
        Add(out, header);
        for (const auto* row : pages[p])
            for (std::string_view line : *row) Add(out, line);
        Add(out, "");
        Add(out, "page " + std::to_string(p + 1) + " of " + std::to_string(pages.size()));
    }
    return out;
}

}  // namespace peld
