#include <gtest/gtest.h>

#include "errors/failure.h"
#include "report/fold_minutes.h"
#include "support/failure_of.h"

namespace peld {
namespace {

struct FoldCase {
    float minutes;
    float hours_after;  // starting from 10 hours
    float minutes_after;
};

TEST(FoldMinutes, TableFoldsOnlyAboveSixtyAndKeepsTheTime) {
    const FoldCase cases[] = {
        {60.0f, 10.0f, 60.0f},                              // exactly 60 stays
        {61.0f, 11.0f, 1.0f},     {90.0f, 11.0f, 30.0f},    // 1.5 rounds to even 2, corrected to 1
        {90.5f, 11.0f, 30.5f},                              // the fraction stays
        {120.0f, 12.0f, 0.0f},    {150.0f, 12.0f, 30.0f},   // 2.5 rounds to even 2 directly
        {59.0f, 10.0f, 59.0f},    {-90.0f, 10.0f, -90.0f},  // negative values are never folded
        {210.0f, 13.0f, 30.0f},                             // 3.5 rounds to 4, corrected to 3
        {119.99f, 11.0f, 59.99f},
    };
    for (const FoldCase& c : cases) {
        StationTable t;
        t.stations.push_back(Station{"Q1ABC", {}});
        t.stations[0].counters[kHrs] = 10.0f;
        t.stations[0].counters[kMns] = c.minutes;
        FoldStationMinutes(t);
        EXPECT_EQ(t.stations[0].counters[kHrs], c.hours_after) << c.minutes;
        EXPECT_FLOAT_EQ(t.stations[0].counters[kMns], c.minutes_after) << c.minutes;
    }
}

TEST(FoldMinutes, TotalsRowIsFoldedFromItsOwnMinutes) {
    StationTable t;
    t.stations.push_back(Station{"Q1ABC", {}});
    t.stations.push_back(Station{"Q2XY", {}});
    t.stations[0].counters[kMns] = 85.0f;
    t.stations[1].counters[kMns] = 50.0f;
    t.totals[kMns] = 135.0f;
    FoldStationMinutes(t);
    EXPECT_EQ(t.stations[0].counters[kHrs], 1.0f);
    EXPECT_EQ(t.stations[0].counters[kMns], 25.0f);
    EXPECT_EQ(t.stations[1].counters[kHrs], 0.0f);
    EXPECT_EQ(t.stations[1].counters[kMns], 50.0f);
    EXPECT_EQ(t.totals[kHrs], 2.0f);
    EXPECT_EQ(t.totals[kMns], 15.0f);
    // A second fold changes nothing.
    StationTable again = t;
    FoldStationMinutes(again);
    EXPECT_EQ(again.totals, t.totals);
    EXPECT_EQ(again.stations[0].counters, t.stations[0].counters);
}

TEST(FoldMinutes, EmptyTableFoldsTheTotals) {
    StationTable t;
    t.totals[kMns] = 61.0f;
    FoldStationMinutes(t);
    EXPECT_EQ(t.totals[kHrs], 1.0f);
    EXPECT_EQ(t.totals[kMns], 1.0f);
}

TEST(FoldMinutes, HoursWhoseMinutesOverflowThirtyTwoBitsFailWithSix) {
    // 2E+09 / 60 is 33333334 in single precision, and 33333334 x 60 fits in
    // 32 bits; converted to single precision it is 2E+09 again.
    float h = 0.0f, m = 2.0e9f;
    FoldMinutes(h, m);
    EXPECT_EQ(h, 33333334.0f);
    EXPECT_EQ(m, 0.0f);
    float h2 = 0.0f, m2 = 3.0e9f;  // 50000000 hours: their minutes overflow
    EXPECT_EQ(test::FailureOf([&] { FoldMinutes(h2, m2); }), 6);
    EXPECT_EQ(m2, 3.0e9f);  // nothing changed
}

}  // namespace
}  // namespace peld
