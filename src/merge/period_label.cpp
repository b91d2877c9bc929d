#include "merge/period_label.h"

#include <algorithm>
#include <optional>

#include "ingest/log_format.h"
#include "ingest/period.h"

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

// "Oct", "Oct 12" (the day without its leading 0).
std::string MonthDayText(int month, std::optional<int> day = std::nullopt) {
    std::string text(kMonthNames[static_cast<std::size_t>(month - 1)]);
    if (day) text += " " + std::to_string(*day);
    return text;
}

// Widens [from, to] to take in [first, last], each end when it is known.
void Widen(std::optional<Day>& from, std::optional<Day>& to, const std::optional<Day>& first,
           const std::optional<Day>& last) {
    if (first && (!from || *first < *from)) from = first;
    if (last && (!to || *last > *to)) to = last;
}

// The last day of the month that the month's text (MonthText) names as
// ParseMonth reads it, made without the text: its year and month are the
// digits that text holds, and a month it cannot name ends on the 31st.
int LastDayOfMonth(int year, int month) {
    const int y = year % 10000, m = month % 100;
    return y >= 0 && m >= 1 && m <= 12 ? DaysInMonth(y, m) : 31;
}

}  // namespace

bool PeriodSpan::Add(const History& history) {
    std::optional<Day> from, to;
    std::optional<Day> counted_from, counted_to;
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
        Widen(from, to, first, last);
        // The days it counted, for the name: a period is whole once the
        // ledger let it be counted, from its first line when partial; its
        // first and last lines say less (a quiet month's first connection
        // comes late).
        if (s.period && s.period->from && s.period->to) {
            std::optional<Day> counted_first = DayOf(*s.period->from);
            if (!s.partial_from.empty())
                counted_first = DayOfStamp(s.partial_from) ? DayOfStamp(s.partial_from) : first;
            Widen(counted_from, counted_to, counted_first, DayOf(*s.period->to));
        } else {
            Widen(counted_from, counted_to, first, last);
        }
    }
    if (counted_from || counted_to) {
        Widen(named_from_, named_to_, counted_from ? counted_from : counted_to, counted_to ? counted_to : counted_from);
        named_partial_ = named_partial_ || !partial.empty();
    }
    if (partial_.empty()) partial_ = partial;
    if (!from && !to) return false;
    if (!from) from = to;
    if (!to) to = from;
    if (!any_ || *from < from_) from_ = *from;
    if (!any_ || *to > to_) to_ = *to;
    any_ = true;
    return true;
}

std::string PeriodSpan::Label(std::string_view between) const {
    if (!any_) return {};
    const std::string partial = partial_.empty() ? "" : " (partial, from " + partial_ + ")";
    if (from_ == to_) return DateText(from_) + partial;
    return DateText(from_) + std::string(between) + DateText(to_) + partial;
}

std::optional<PeriodDays> PeriodSpan::Days() const {
    if (!named_from_ || !named_to_) return std::nullopt;
    const auto date = [](const Day& d) { return Date{std::get<0>(d), std::get<1>(d), std::get<2>(d)}; };
    return PeriodDays{date(*named_from_), date(*named_to_), named_partial_ ? partial_ : std::string()};
}

bool PeriodDays::WholeMonth() const {
    return partial_from.empty() && from.day == 1 && from.year == to.year && from.month == to.month &&
           to.day == DaysInMonth(to.year, to.month);
}

std::string PeriodName(const PeriodDays& d) {
    const auto [from_year, from_month, from_day] = DayOf(d.from);
    const auto [to_year, to_month, to_day] = DayOf(d.to);
    const bool partial = !d.partial_from.empty();
    const bool whole_months = !partial && from_day == 1 && to_day == LastDayOfMonth(to_year, to_month);
    const std::string year = std::to_string(to_year);
    std::string name;
    if (whole_months) {
        if (from_year != to_year)
            name = MonthDayText(from_month) + " " + std::to_string(from_year) + " \u2013 " + MonthDayText(to_month) +
                   " " + year;
        else if (from_month == 1 && to_month == 12)
            name = year;
        else if (from_month != to_month)
            name = MonthDayText(from_month) + "\u2013" + MonthDayText(to_month) + " " + year;
        else
            name = MonthDayText(to_month) + " " + year;
    } else if (from_year != to_year) {
        name = MonthDayText(from_month, from_day) + " " + std::to_string(from_year) + " \u2013 " +
               MonthDayText(to_month, to_day) + " " + year;
    } else if (from_month != to_month) {
        name = MonthDayText(from_month, from_day) + " \u2013 " + MonthDayText(to_month, to_day) + " " + year;
    } else if (from_day != to_day) {
        name = MonthDayText(from_month, from_day) + "\u2013" + std::to_string(to_day) + " " + year;
    } else {
        name = MonthDayText(to_month, to_day) + " " + year;
    }
    if (partial) name += " (partial)";
    return name;
}

std::string PeriodSpan::Name() const {
    const std::optional<PeriodDays> days = Days();
    return days ? PeriodName(*days) : std::string();
}

std::string PeriodLabel(const History& history) {
    PeriodSpan span;
    span.Add(history);
    return span.Label();
}

std::string PeriodName(const History& history) {
    PeriodSpan span;
    span.Add(history);
    return span.Name();
}

std::optional<PeriodDays> PeriodDaysOf(const History& history) {
    PeriodSpan span;
    span.Add(history);
    return span.Days();
}

}  // namespace peld
