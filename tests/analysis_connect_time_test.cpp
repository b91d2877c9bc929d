#include <gtest/gtest.h>

#include "analysis/connection.h"
#include "ingest/station_table.h"

namespace peld {
namespace {

struct TimeCase {
    const char* name;
    ConnectionTime start;
    ConnectionTime end;
    float hrs;
    float mns;
};

const TimeCase kWorkedExamples[] = {
    {"within one day", {5, 10, 15}, {5, 11, 40}, 1, 25},
    {"end minute before start minute", {5, 10, 50}, {5, 12, 10}, 0, 80},
    {"over midnight", {5, 23, 50}, {6, 0, 10}, 0, 20},
    {"over a month end", {31, 23, 30}, {1, 0, 45}, 0, 75},
    {"next day, end hour later", {5, 10, 0}, {6, 11, 30}, 1, 30},
    {"two days later, end hour equal", {5, 10, 0}, {7, 10, 30}, 0, 30},
    {"two days later, end hour earlier", {5, 23, 0}, {7, 1, 15}, 0, 1575},
    {"over a month end, two days later", {30, 22, 0}, {2, 1, 0}, 0, 180},
    {"23 hours 30 minutes", {5, 10, 50}, {6, 10, 20}, 0, -30},
    {"end before start, same day", {5, 10, 30}, {5, 9, 45}, 0, -45},
    {"same minute", {5, 10, 30}, {5, 10, 30}, 0, 0},
};

// Every example adds the same amounts to the station being read and to the
// totals row, on top of what they already hold, and to no other station.
TEST(AddConnectionTime, WorkedExamplesAddToTheStationAndTheTotals) {
    for (const TimeCase& c : kWorkedExamples) {
        StationTable stations;
        stations.stations.push_back(Station{"Q1ABC", {}});
        stations.stations.push_back(Station{"Q2XYZ", {}});
        Counters& s2 = stations.stations[1].counters;
        s2[kHrs] = 3;
        s2[kMns] = 7;
        stations.totals[kHrs] = 10;
        stations.totals[kMns] = 20;

        AddConnectionTime(stations, 2, c.start, c.end);

        EXPECT_EQ(s2[kHrs], 3 + c.hrs) << c.name;
        EXPECT_EQ(s2[kMns], 7 + c.mns) << c.name;
        EXPECT_EQ(stations.totals[kHrs], 10 + c.hrs) << c.name;
        EXPECT_EQ(stations.totals[kMns], 20 + c.mns) << c.name;
        EXPECT_EQ(stations.stations[0].counters, Counters{}) << c.name;
        // Nothing but HRS and MNS changes.
        for (int k = 0; k < kCounterCount; ++k) {
            if (k == kHrs || k == kMns) continue;
            EXPECT_EQ(s2[static_cast<std::size_t>(k)], 0) << c.name << " counter " << k;
            EXPECT_EQ(stations.totals[static_cast<std::size_t>(k)], 0) << c.name << " counter " << k;
        }
    }
}

TEST(AddConnectionTime, UnreadableTimesOfZeroAreAddedUnchanged) {
    StationTable stations;
    stations.stations.push_back(Station{"Q1ABC", {}});
    // A "BYE " record whose time fields read as 0: the day is before the start
    // day, so it counts as the next day, and the hours before the start become
    // minutes.
    AddConnectionTime(stations, 1, {5, 10, 30}, {0, 0, 0});
    EXPECT_EQ(stations.stations[0].counters[kHrs], 0);
    EXPECT_EQ(stations.stations[0].counters[kMns], 60 * (24 - 10) - 30);
    EXPECT_EQ(stations.totals[kMns], 60 * (24 - 10) - 30);
}

}  // namespace
}  // namespace peld
