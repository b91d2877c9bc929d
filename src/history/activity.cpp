/*
 * Sums activity counts: cells into days, days and arrays into an Activity, and a history's sources
 * into one total. Nothing here notices a source added before, so adding one twice counts it twice.
 */
#include "history/activity.h"

#include <bit>
#include <stdexcept>

#include "history/history.h"

namespace peld {

namespace {

void AddCell(ActivityCell& into, const ActivityCell& from) {
    into.connects += from.connects;
    into.minutes += from.minutes;
}

}  // namespace

ActivityCell& DayCells::operator[](const Date& day) {
    // October 2026 has the key 2026 * 12 + 9 = 24321, which the iterator divides back into year
    // and month. The day must be 1 to 31: it is used unchecked.
    Month& month = months_[day.year * 12 + day.month - 1];
    const int bit = day.day - 1;
    // Merely asking for a cell marks its day as present, so a lookup that must not add days goes
    // through Find.
    month.present |= std::uint32_t{1} << bit;
    return month.cells[static_cast<std::size_t>(bit)];
}

ActivityCell& DayCells::operator[](std::string_view day) {
    const std::optional<Date> date = ParseDay(day);
    if (!date) throw std::invalid_argument("not a day (YYYY-MM-DD)");
    return (*this)[*date];
}

const ActivityCell* DayCells::Find(const Date& day) const {
    const auto it = months_.find(day.year * 12 + day.month - 1);
    const int bit = day.day - 1;
    // The range of bit is tested before the shift, which is undefined for a negative count.
    if (it == months_.end() || bit < 0 || bit >= 31 || (it->second.present >> bit & 1) == 0) return nullptr;
    return &it->second.cells[static_cast<std::size_t>(bit)];
}

void DayCells::Add(const DayCells& from) {
    for (const auto& [key, month] : from.months_) {
        Month& into = months_[key];
        into.present |= month.present;
        for (std::size_t d = 0; d < into.cells.size(); ++d) AddCell(into.cells[d], month.cells[d]);
    }
}

std::size_t DayCells::size() const {
    std::size_t days = 0;
    for (const auto& [key, month] : months_) days += static_cast<std::size_t>(std::popcount(month.present));
    return days;
}

// A field added to Activity has to be added here too, or merges drop it.
void AddActivity(Activity& into, const Activity& from) {
    for (std::size_t i = 0; i < into.by_hour.size(); ++i) AddCell(into.by_hour[i], from.by_hour[i]);
    for (std::size_t i = 0; i < into.by_weekday.size(); ++i) AddCell(into.by_weekday[i], from.by_weekday[i]);
    into.by_day.Add(from.by_day);
    for (std::size_t i = 0; i < into.sessions.size(); ++i) into.sessions[i] += from.sessions[i];
    AddCell(into.unplaced, from.unplaced);
    AddCell(into.unplaced_hour, from.unplaced_hour);
    into.unended += from.unended;
    AddCell(into.doubtful.across_restart, from.doubtful.across_restart);
    AddCell(into.doubtful.over_a_day, from.doubtful.over_a_day);
}

std::int64_t ConnectMinutesOf(const Activity& activity) {
    // Each connection is in one hour or in unplaced_hour, so this sum takes it once.
    std::int64_t minutes = activity.unplaced_hour.minutes;
    for (const ActivityCell& cell : activity.by_hour) minutes += cell.minutes;
    return minutes;
}

std::optional<Activity> ActivityOf(const History& history) {
    Activity sum;
    for (const Source& source : history.sources) {
        // One source without activity voids the whole sum, while a history with no sources gives
        // an empty Activity.
        if (!source.activity) return std::nullopt;
        AddActivity(sum, *source.activity);
    }
    return sum;
}

}  // namespace peld
