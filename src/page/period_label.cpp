#include "page/period_label.h"

namespace peld {

namespace {

constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool Digit(char c) { return c >= '0' && c <= '9'; }

std::string DateText(const StampDate& d) {
    std::string day = std::to_string(d.day);
    if (day.size() < 2) day.insert(0, "0");
    return std::string(kMonths[d.month - 1]) + " " + day + " " + std::to_string(d.year);
}

}  // namespace

std::optional<StampDate> ParseStampDate(std::string_view s) {
    // Www Mmm dd hh:mm:ss yyyy
    if (s.size() != 24 || s[3] != ' ' || s[7] != ' ' || s[10] != ' ' || s[13] != ':' || s[16] != ':' || s[19] != ' ')
        return std::nullopt;
    StampDate d;
    for (int m = 0; m < 12; ++m)
        if (s.substr(4, 3) == kMonths[m]) d.month = m + 1;
    if (d.month == 0) return std::nullopt;
    if (!Digit(s[9]) || !(Digit(s[8]) || s[8] == ' ')) return std::nullopt;
    d.day = (s[8] == ' ' ? 0 : s[8] - '0') * 10 + (s[9] - '0');
    if (d.day < 1 || d.day > 31) return std::nullopt;
    for (int i = 20; i < 24; ++i) {
        if (!Digit(s[static_cast<std::size_t>(i)])) return std::nullopt;
        d.year = d.year * 10 + (s[static_cast<std::size_t>(i)] - '0');
    }
    return d;
}

std::string PeriodLabel(const History& history) {
    std::optional<StampDate> from, to;
    for (const Source& s : history.sources) {
        if (s.kind != SourceKind::Log) continue;
        if (auto d = ParseStampDate(s.first); d && (!from || *d < *from)) from = d;
        if (auto d = ParseStampDate(s.last); d && (!to || *d > *to)) to = d;
    }
    if (!from && !to) return {};
    if (!from) from = to;
    if (!to) to = from;
    if (*from == *to) return DateText(*from);
    return DateText(*from) + " \u2013 " + DateText(*to);
}

}  // namespace peld
