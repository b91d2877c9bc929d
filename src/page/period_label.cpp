/*
 * Takes the days out of the stamps of a history's log sources, keeps the earliest first day and
 * the latest last day, and words them as one date or as a range.
 */
#include "page/period_label.h"

#include <optional>
#include <string_view>
#include <tuple>

#include "ingest/log_format.h"

namespace peld {

namespace {

using Date = std::tuple<int, int, int>;  // year, month, day

std::optional<Date> DateOf(std::string_view stamp) {
    if (stamp.size() != kTimeStampField.width) return std::nullopt;
    std::optional<LineTime> t = StampOf(stamp);
    if (!t) return std::nullopt;
    return Date{t->year, t->month, t->day};
}

std::string DateText(const Date& d) {
    const auto [year, month, day] = d;
    std::string day_text = std::to_string(day);
    if (day_text.size() < 2) day_text.insert(0, "0");
    return std::string(kMonthNames[static_cast<std::size_t>(month - 1)]) + " " + day_text + " " +
           std::to_string(year);
}

}  // namespace

std::string PeriodLabel(const History& history) {
    std::optional<Date> from, to;
    for (const Source& s : history.sources) {
        if (s.kind != SourceKind::Log) continue;
        // Tuples compare year, then month, then day, which is calendar order. A stamp that gives
        // no date leaves the end as it was.
        if (auto d = DateOf(s.first); d && (!from || *d < *from)) from = d;
        if (auto d = DateOf(s.last); d && (!to || *d > *to)) to = d;
    }
    if (!from && !to) return {};
    // Where only one end could be read it stands for both, so the label becomes a single day.
    if (!from) from = to;
    if (!to) to = from;
    if (*from == *to) return DateText(*from);
    return DateText(*from) + " \u2013 " + DateText(*to);
}

}  // namespace peld
