#include "merge/period_label.h"

#include <algorithm>
#include <optional>

#include "ingest/log_format.h"

namespace peld {

namespace {

using Day = std::tuple<int, int, int>;  // year, month, day

std::optional<Day> DayOfStamp(std::string_view stamp) {
    if (stamp.size() != kTimeStampField.width) return std::nullopt;
    std::optional<LineTime> t = StampOf(stamp);
    if (!t) return std::nullopt;
    return Day{t->year, t->month, t->day};
}

Day DayOf(const Date& date) { return Day{date.year, date.month, date.day}; }

std::string DateText(const Day& d) {
    const auto [year, month, day] = d;
    std::string day_text = std::to_string(day);
    if (day_text.size() < 2) day_text.insert(0, "0");
    return std::string(kMonthNames[static_cast<std::size_t>(month - 1)]) + " " + day_text + " " + std::to_string(year);
}

}  // namespace

bool PeriodSpan::Add(const History& history) {
    std::optional<Day> from, to;
    std::string partial;  // a period counted from a line inside it only
    for (const Source& s : history.sources) {
        if (s.kind != SourceKind::Log) continue;
        if (partial.empty() && !s.partial_from.empty()) partial = " (partial, from " + s.partial_from + ")";
        std::optional<Day> first = DayOfStamp(s.first);
        std::optional<Day> last = DayOfStamp(s.last);
        // A log taken for a period: its days, though a connection's lines
        // taken with it may carry the next day's stamps.
        if (s.period && s.period->from && first) first = std::max(*first, DayOf(*s.period->from));
        if (s.period && s.period->to && last) last = std::min(*last, DayOf(*s.period->to));
        if (first && (!from || *first < *from)) from = first;
        if (last && (!to || *last > *to)) to = last;
    }
    if (!from && !to) return false;
    if (!from) from = to;
    if (!to) to = from;
    if (!any_ || *from < from_) from_ = *from;
    if (!any_ || *to > to_) to_ = *to;
    any_ = true;
    if (partial_.empty()) partial_ = partial;
    return true;
}

std::string PeriodSpan::Label(std::string_view between) const {
    if (!any_) return {};
    if (from_ == to_) return DateText(from_) + partial_;
    return DateText(from_) + std::string(between) + DateText(to_) + partial_;
}

std::string PeriodLabel(const History& history) {
    PeriodSpan span;
    span.Add(history);
    return span.Label();
}

}  // namespace peld
