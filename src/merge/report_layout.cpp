#include "merge/report_layout.h"

#include <string>
#include <string_view>

#include "ingest/station_table.h"
#include "merge/check_text.h"
#include "os/file_channel.h"
#include "report/report_format.h"

namespace peld {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// What the number reader takes for a number: a sign, then digits or a point
// and digits. Anything else (inf, nan, &H1F) it reads as 0; so it does an
// empty item, which is taken for the 0 it reads as.
bool BeginsLikeNumber(std::string_view item) {
    if (item.empty()) return true;
    std::size_t i = 0;
    if (i < item.size() && (item[i] == '+' || item[i] == '-')) ++i;
    if (i < item.size() && IsDigit(item[i])) return true;
    return i + 1 < item.size() && item[i] == '.' && IsDigit(item[i + 1]);
}

std::string_view Trimmed(std::string_view text) {
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

// The next line as the item reader's line ends cut it (CR LF, CR or LF); false
// at the end of the file.
bool NextLine(FileChannel& ch, std::string& line) {
    line.clear();
    if (AtEnd(ch)) return false;
    for (int c = NextByte(ch); c >= 0; c = AtEnd(ch) ? -1 : NextByte(ch)) {
        if (c == '\n') break;
        if (c == '\r') {
            if (PeekByte(ch) == '\n') NextByte(ch);
            break;
        }
        line += static_cast<char>(c);
    }
    return true;
}

const char* const kOutOfStep = "the reader takes items, not lines: from here on it reads the file out of step";

}  // namespace

ReportLayout CheckReportLayout(FileChannel& ch, bool inside) {
    ReportLayout layout;
    std::string line;
    long n = 0;
    long not_numbers = 0;
    std::string first_not_number;
    long first_not_number_line = 0;
    const std::string start_line = std::string(1, kReportQuote) + std::string(kReportStart) + kReportQuote;
    while (NextLine(ch, line)) {
        n += 1;
        const std::string_view text = Trimmed(line);
        if (!inside) {
            // Outside a report the reader drops items up to a START.
            if (text == start_line || text == kReportStart) {
                inside = true;
                layout.start_line = n;
            }
            continue;
        }
        auto departs = [&](std::string what) {
            layout.findings.push_back({Effect::CountsWrong, std::move(what) + "\n" + kOutOfStep, n});
        };
        // The callsign between quotes, as the writer puts it, or up to the
        // first comma, as the reader takes an unquoted text too.
        std::string_view label, rest;
        if (!text.empty() && text[0] == kReportQuote) {
            const std::size_t close = text.find(kReportQuote, 1);
            if (close == std::string_view::npos) {
                departs("a line in another layout: " + QuotedText(line));
                break;
            }
            label = text.substr(1, close - 1);
            rest = Trimmed(text.substr(close + 1));
        } else {
            const std::size_t comma = text.find(kReportSeparator);
            label = Trimmed(text.substr(0, comma));
            rest = comma == std::string_view::npos ? std::string_view() : text.substr(comma);
        }
        if (label == kReportStart) {
            departs("a START line inside the report begun at line " + std::to_string(layout.start_line) +
                    ", which has no END line\nthe reader takes this START for a station");
            break;
        }
        if (rest.empty() || rest[0] != kReportSeparator) {
            if (rest.find(kReportQuote) != std::string_view::npos)
                departs("a quote inside a callsign: " + QuotedText(line) +
                        "\nthe reader ends the callsign at its second quote");
            else
                departs("a line in another layout: " + QuotedText(line));
            break;
        }
        std::vector<std::string_view> counters;
        for (std::string_view items = rest.substr(1);;) {
            const std::size_t comma = items.find(kReportSeparator);
            counters.push_back(Trimmed(items.substr(0, comma)));
            if (comma == std::string_view::npos) break;
            items = items.substr(comma + 1);
        }
        const bool end = IsReportEnd(label);
        if (counters.size() != kCounterNames.size()) {
            const std::string count =
                std::to_string(counters.size()) + " numbers, not " + std::to_string(kCounterNames.size());
            if (end && counters.size() < kCounterNames.size())
                departs("a short END line: " + count +
                        "\nthe reader takes the items after it for the rest of the "
                        "totals");
            else
                departs("a line in another layout: " + count + ": " + QuotedText(line));
            break;
        }
        bool blank_inside = false;
        for (std::size_t k = 0; k < counters.size(); ++k) {
            if (counters[k].find(' ') != std::string_view::npos) blank_inside = true;
            if (BeginsLikeNumber(counters[k])) continue;
            if (not_numbers++ == 0) {
                first_not_number =
                    QuotedText(counters[k]) + " (" + std::string(kCounterNames[k]) + " of " + QuotedText(label) + ")";
                first_not_number_line = n;
            }
        }
        if (blank_inside) {
            // A blank ends a number item: what follows it is the next item.
            departs("a line in another layout: a blank inside a number: " + QuotedText(line));
            break;
        }
        if (end) inside = false;
    }
    if (not_numbers > 0) {
        std::string text = "a counter that is not a number: " + first_not_number;
        if (not_numbers > 1) text += ", and " + std::to_string(not_numbers - 1) + " more after it";
        layout.findings.insert(
            layout.findings.begin(),
            {Effect::CountsWrong, text + "\na run reads such a counter as 0", first_not_number_line});
    }
    return layout;
}

}  // namespace peld
