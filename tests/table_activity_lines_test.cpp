// The lines a table writes under its totals: the doubtful connections with
// their share of the table's connect time, and the files without an activity.
#include "table/activity_lines.h"

#include <gtest/gtest.h>

namespace peld {
namespace {

// An activity of `minutes` connect time (all of it in one hour).
MergedActivity Merged(ActivityCell across_restart, ActivityCell over_a_day, std::int64_t minutes,
                      std::vector<std::string> without = {}) {
    MergedActivity merged;
    merged.files_with = 1;
    merged.activity.by_hour[20].minutes = minutes;
    merged.activity.doubtful = {across_restart, over_a_day};
    merged.without = std::move(without);
    return merged;
}

TEST(ActivityLines, EachKindWithItsShareOfTheConnectTime) {
    struct Case {
        const char* name;
        MergedActivity merged;
        std::vector<std::string> want;
    };
    const std::vector<Case> cases = {
        {"shares of the table's connect time",
         Merged({2, 1231}, {1, 60}, 30000),
         {"Connections across a restart: 2, 20 h 31 min, 4.1% of the connect time",
          "Connections over 24 hours:    1, 1 h 0 min, 0.2% of the connect time"}},
        // A table of rejected connections only: no share, and no word twice.
        {"no connect time at all",
         Merged({0, 0}, {0, 0}, 0),
         {"Connections across a restart: 0, 0 h 0 min (the table has no connect time)",
          "Connections over 24 hours:    0, 0 h 0 min (the table has no connect time)"}},
        {"more than three files without, first and last",
         Merged({0, 0}, {0, 0}, 10, {"A.RPT", "B.RPT", "C.RPT", "D.RPT"}),
         {"Connections across a restart: 0, 0 h 0 min, 0.0% of the connect time",
          "Connections over 24 hours:    0, 0 h 0 min, 0.0% of the connect time",
          "Not in the lines above (no activity in their history): A.RPT ... D.RPT (4 files)"}},
        // The share is of the files with an activity, whose counts these are.
        {"a file left out",
         Merged({1, 30}, {0, 0}, 60, {"OLD.RPT"}),
         {"Connections across a restart: 1, 0 h 30 min, 50.0% of the connect time",
          "Connections over 24 hours:    0, 0 h 0 min, 0.0% of the connect time",
          "Not in the lines above (no activity in their history): OLD.RPT"}},
        {"a file left out, no connect time in the others",
         Merged({0, 0}, {0, 0}, 0, {"OLD.RPT"}),
         {"Connections across a restart: 0, 0 h 0 min (no connect time in the files with an activity)",
          "Connections over 24 hours:    0, 0 h 0 min (no connect time in the files with an activity)",
          "Not in the lines above (no activity in their history): OLD.RPT"}},
        {"no file with an activity: no line", MergedActivity{}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ActivityLines(c.merged), c.want) << c.name;
}

}  // namespace
}  // namespace peld
