/*
 * Words each period by its month where its days are exactly one whole month, and otherwise by its
 * file's number, counted from 1 while the index counts from 0. The constructor looks at all the
 * periods once, so that the short names know whether they need a year.
 */
#include "page/period_names.h"

#include <utility>

#include "ingest/log_format.h"

namespace peld {

namespace {

std::string MonthName(const Date& d) { return std::string(kMonthNames[static_cast<std::size_t>(d.month - 1)]); }

}  // namespace

PeriodNames::PeriodNames(std::vector<std::optional<PeriodDays>> days) : days_(std::move(days)) {
    std::optional<int> year;
    // The first file with days sets the year, and files without days have no say. A single period
    // from Dec 2026 to Jan 2027 is enough to clear the flag.
    for (const std::optional<PeriodDays>& d : days_) {
        if (!d) continue;
        if (!year) year = d->from.year;
        if (d->from.year != *year || d->to.year != *year) one_year_ = false;
    }
}

std::optional<std::string> PeriodNames::Full(std::size_t file) const {
    if (!days_[file]) return std::nullopt;
    return PeriodName(*days_[file]);
}

std::string PeriodNames::HeadTop(std::size_t file) const {
    const std::optional<PeriodDays>& d = days_[file];
    return d && d->WholeMonth() ? MonthName(d->from) : std::to_string(file + 1);
}

std::string PeriodNames::HeadBottom(std::size_t file) const {
    const std::optional<PeriodDays>& d = days_[file];
    return d && d->WholeMonth() ? std::to_string(d->from.year) : std::string();
}

std::string PeriodNames::Key(std::size_t file) const {
    const std::optional<PeriodDays>& d = days_[file];
    if (!d || d->WholeMonth()) return {};
    return std::to_string(file + 1) + ": " + PeriodName(*d);
}

std::string PeriodNames::Short(std::size_t file) const {
    const std::optional<PeriodDays>& d = days_[file];
    if (!d || !d->WholeMonth()) return std::to_string(file + 1);
    if (one_year_) return MonthName(d->from);
    // The year in two digits: 2007 gives 7, and the added zero makes it 07.
    const int yy = d->from.year % 100;
    return MonthName(d->from) + " \u2019" + (yy < 10 ? "0" : "") + std::to_string(yy);
}

std::string PeriodNames::Seen(std::size_t first, std::size_t last) const {
    if (first == last) return Short(first);
    return Short(first) + "\u2013" + Short(last);
}

}  // namespace peld
