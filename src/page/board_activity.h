// When the board is busy, on the page: connects by hour of the day and by
// weekday, a calendar of the days, and how long sessions last; and the
// connections whose time is doubtful, beside the totals. All from the
// activity the report files' histories hold; a file whose history holds none
// is named as left out of these views, never guessed.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "history/activity.h"
#include "merge/merged_activity.h"

namespace peld {

// The sections of when the board is busy, appended to `out`; only a line
// saying that no file has activity when none has. `spill`, when given, is
// called after each month of the calendar, so that a caller writing the page
// as it is made can hand `out` on: a calendar of thousands of report files'
// months is not held whole.
void AppendBusySections(std::string& out, const MergedActivity& activity, const std::function<void()>& spill = {});

// The rows beside the totals, label and value (HTML): the connections across a
// restart and over 24 hours, how many, their minutes, their share of the
// connect time of the files with an activity (ShareOfConnectTime, as the
// table has it). None without activity.
std::vector<std::pair<std::string, std::string>> DoubtfulRows(const MergedActivity& activity);

// One period's doubtful connections of a kind, a cell of its row appended to
// `out`: "0", or "1, 20 h 30 min" with its share of the period's
// `connect_minutes` as the cell's title (so that the row stays within 80
// columns of a text browser).
void AppendDoubtfulCell(std::string& out, const ActivityCell& cell, double connect_minutes);

// "2026-10-12" as its weekday, Monday 0 to Sunday 6, or -1 for no such date.
int WeekdayOfDay(const std::string& day);

}  // namespace peld
