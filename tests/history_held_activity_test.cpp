// A source's activity held out of line: it copies, compares and assigns as
// the optional it stands for, so a history copied for a merge is its own.
#include <gtest/gtest.h>

#include <optional>

#include "history/history.h"

namespace peld {
namespace {

Activity OneConnection(int hour) {
    Activity a;
    a.by_hour[static_cast<std::size_t>(hour)] = {1, 30};
    a.by_day["2027-01-03"] = {1, 30};
    return a;
}

TEST(HeldActivity, CopiesAreDeepAndCompareByWhatTheyHold) {
    Source log;
    EXPECT_FALSE(log.activity);
    log.activity = OneConnection(3);
    ASSERT_TRUE(log.activity);

    Source copy = log;
    EXPECT_EQ(copy, log);
    copy.activity->by_hour[3].connects = 2;  // the copy's own, not the original's
    EXPECT_EQ(log.activity->by_hour[3].connects, 1u);
    EXPECT_NE(copy, log);

    copy = log;  // assigned back over an activity of its own
    EXPECT_EQ(copy, log);

    const struct {
        HeldActivity a, b;
        bool equal;
    } cases[] = {
        {std::nullopt, std::nullopt, true},
        {std::nullopt, OneConnection(3), false},
        {OneConnection(3), std::nullopt, false},
        {OneConnection(3), OneConnection(3), true},
        {OneConnection(3), OneConnection(4), false},
        {std::optional<Activity>(OneConnection(5)), OneConnection(5), true},
    };
    for (const auto& c : cases) EXPECT_EQ(c.a == c.b, c.equal);

    Source moved = std::move(copy);
    EXPECT_EQ(moved, log);
    moved.activity.reset();
    EXPECT_FALSE(moved.activity);
    EXPECT_TRUE(log.activity);
}

}  // namespace
}  // namespace peld
