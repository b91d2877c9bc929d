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
        if (partial.empty() && !s.partial_from.empty()) partial = s.partial_from;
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
    const std::string partial = partial_.empty() ? "" : " (partial, from " + partial_ + ")";
    if (from_ == to_) return DateText(from_) + partial;
    return DateText(from_) + std::string(between) + DateText(to_) + partial;
}

std::optional<PeriodDays> PeriodSpan::Days() const {
    if (!any_) return std::nullopt;
    const auto date = [](const Day& d) { return Date{std::get<0>(d), std::get<1>(d), std::get<2>(d)}; };
    return PeriodDays{date(from_), date(to_), partial_};
}

bool PeriodDays::WholeMonth() const {
    return partial_from.empty() && from.day == 1 && from.year == to.year && from.month == to.month &&
           to.day == DaysInMonth(to.year, to.month);
}

std::string PeriodName(const PeriodDays& d) {
    const auto month = [](const Date& date) {
        return std::string(kMonthNames[static_cast<std::size_t>(date.month - 1)]);
    };
    const auto day = [](const Date& date) { return (date.day < 10 ? "0" : "") + std::to_string(date.day); };
    const std::string year = std::to_string(d.to.year);
    std::string name;
    if (d.WholeMonth())
        name = month(d.from) + " " + year;
    else if (d.partial_from.empty() && d.from == Date{d.from.year, 1, 1} && d.to == Date{d.from.year, 12, 31})
        name = year;
    else if (d.from == d.to)
        name = month(d.from) + " " + day(d.from) + " " + year;
    else if (d.from.year == d.to.year && d.from.month == d.to.month)
        name = month(d.from) + " " + day(d.from) + "\u2013" + day(d.to) + " " + year;
    else if (d.from.year == d.to.year)
        name = month(d.from) + " " + day(d.from) + " \u2013 " + month(d.to) + " " + day(d.to) + " " + year;
    else
        name = month(d.from) + " " + day(d.from) + " " + std::to_string(d.from.year) + " \u2013 " + month(d.to) + " " +
               day(d.to) + " " + year;
    return d.partial_from.empty() ? name : name + " (partial)";
}

std::string PeriodLabel(const History& history) {
    PeriodSpan span;
    span.Add(history);
    return span.Label();
}

std::optional<PeriodDays> PeriodDaysOf(const History& history) {
    PeriodSpan span;
    span.Add(history);
    return span.Days();
}

}  // namespace peld
