#include "history/activity.h"

#include "history/history.h"

namespace peld {

namespace {

void Add(ActivityCell& into, const ActivityCell& from) {
    into.connects += from.connects;
    into.minutes += from.minutes;
}

}  // namespace

void AddActivity(Activity& into, const Activity& from) {
    for (std::size_t i = 0; i < into.by_hour.size(); ++i) Add(into.by_hour[i], from.by_hour[i]);
    for (std::size_t i = 0; i < into.by_weekday.size(); ++i) Add(into.by_weekday[i], from.by_weekday[i]);
    for (const auto& [day, cell] : from.by_day) Add(into.by_day[day], cell);
    for (std::size_t i = 0; i < into.sessions.size(); ++i) into.sessions[i] += from.sessions[i];
    Add(into.unplaced, from.unplaced);
    Add(into.unplaced_hour, from.unplaced_hour);
    into.unended += from.unended;
    Add(into.doubtful.across_restart, from.doubtful.across_restart);
    Add(into.doubtful.over_a_day, from.doubtful.over_a_day);
}

std::int64_t ConnectMinutesOf(const Activity& activity) {
    std::int64_t minutes = activity.unplaced_hour.minutes;
    for (const ActivityCell& cell : activity.by_hour) minutes += cell.minutes;
    return minutes;
}

std::optional<Activity> ActivityOf(const History& history) {
    Activity sum;
    for (const Source& source : history.sources) {
        if (!source.activity) return std::nullopt;
        AddActivity(sum, *source.activity);
    }
    return sum;
}

}  // namespace peld
