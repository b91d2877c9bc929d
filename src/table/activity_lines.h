// The lines a table writes under its totals about when its connections were:
// the doubtful ones (across a restart of the board, longer than 24 hours),
// how many, the connect time they got and its share of the table's, and the
// files whose history does not say it, which those numbers leave out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "merge/merged_activity.h"

namespace peld {

// Minutes as "H h M min" (the table's hours and minutes, folded).
std::string HoursAndMinutes(std::int64_t minutes);

// The two lines of the doubtful connections, with their share of the connect
// time of the files that have an activity, and one naming the files without
// one when some are; each without its line end; none when no file has an
// activity (older report files: the table stands as it did).
std::vector<std::string> ActivityLines(const MergedActivity& merged);

}  // namespace peld
