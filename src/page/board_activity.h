// When the board is busy, on the page: connects by hour of the day and by
// weekday, a calendar of the days, and how long sessions last; and the
// connections whose time is doubtful, beside the totals. All from the
// activity the report files' histories hold; a file whose history holds none
// is named as left out of these views, never guessed.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "history/activity.h"

namespace peld {

struct History;

struct PageActivity {
    std::optional<Activity> sum;        // of the files that have it; none when none has
    std::vector<std::string> left_out;  // the files whose history has none, as named
};

// Adds one report file: its history's activity, or its name to those left
// out (no history, or one without activity).
void AddFileActivity(PageActivity& into, const std::string& name, const History* history);

// The sections of when the board is busy, appended to `out`; only a line
// saying that no file has activity when none has.
void AppendBusySections(std::string& out, const PageActivity& activity);

// The rows beside the totals, label and value (HTML): the connections across a
// restart and over 24 hours, how many, their minutes, their share of
// `connect_minutes` (the merged connect time; no share when files are left
// out, whose connect time it holds and the counts do not). None without
// activity.
std::vector<std::pair<std::string, std::string>> DoubtfulRows(const PageActivity& activity, double connect_minutes);

// "2026-10-12" as its weekday, Monday 0 to Sunday 6, or -1 for no such date.
int WeekdayOfDay(const std::string& day);

}  // namespace peld
