// Each file's part of a merge as the page shows it: every station's connect
// time in each file, as that file's report holds it, kept from the one
// reading of the files.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "errors/failure.h"
#include "errors/failure_numbers.h"
#include "merge/station_periods.h"

namespace peld {
namespace {

Counters Time(float hours, float minutes) {
    Counters c{};
    c[kConn] = 1;
    c[kHrs] = hours;
    c[kMns] = minutes;
    return c;
}

// Station 1's records in some files, each file's time as its report holds
// it: the records summed, the minutes above 60 folded, the values written in
// the report file's form and read back. The files are far apart and close
// together, so that the distance between two of them takes one byte or more.
TEST(StationPeriods, EachFilesTimeAsItsReportHoldsIt) {
    struct Case {
        const char* what;
        std::vector<Counters> records;
        float hours, minutes;
    };
    const std::vector<Case> cases = {
        {"whole", {Time(1, 25)}, 1, 25},
        {"exactly 60 minutes stay", {Time(0, 60)}, 0, 60},
        {"above 60 folded", {Time(1, 75)}, 2, 15},
        {"two records summed, then folded", {Time(0, 40), Time(0, 40.5f)}, 1, 20.5f},
        {"a fraction", {Time(4, 50.8f)}, 4, 50.8f},
        {"below zero", {Time(-2, -0.5f)}, -2, -0.5f},
        {"minus zero is zero", {Time(-0.0f, 0)}, 0, 0},
        {"more hours than single precision holds whole", {Time(20000000, 7)}, 20000000, 7},
        {"more digits than a report file holds", {Time(32666492, 0)}, 32666490, 0},
        {"no connect time", {Counters{}}, 0, 0},
        {"the most hours and minutes of four bytes", {Time(255, 55), Time(0, 200)}, 259, 15},
        {"one hour more", {Time(256, 0)}, 256, 0},
        {"minutes past four bytes", {Time(0, 256)}, 4, 16},
    };
    StationPeriods periods;
    std::vector<std::uint32_t> files;
    std::uint32_t file = 0;
    for (std::size_t k = 0; k < cases.size(); ++k) {
        file += static_cast<std::uint32_t>(k * k * 7 + 1);  // 1, 8, 29, 64, 113, ... files apart
        files.push_back(file);
        periods.StartFile(file);
        periods.RecordTaken(2, Time(0, 1));  // another station in between
        for (const Counters& c : cases[k].records) periods.RecordTaken(1, c);
        periods.RecordTaken(0, Time(0, 0));
    }
    periods.Finish();
    const std::vector<PeriodTime> times = periods.Times(1);
    ASSERT_EQ(times.size(), cases.size());
    for (std::size_t k = 0; k < cases.size(); ++k) {
        EXPECT_EQ(times[k].file, files[k]) << cases[k].what;
        EXPECT_EQ(times[k].hours, cases[k].hours) << cases[k].what;
        EXPECT_FALSE(std::signbit(times[k].hours) && times[k].hours == 0) << cases[k].what;
        EXPECT_EQ(times[k].minutes, cases[k].minutes) << cases[k].what;
    }
    EXPECT_EQ(periods.Times(2).size(), cases.size());
    EXPECT_TRUE(periods.Times(3).empty());
    EXPECT_EQ(periods.Seen(1)->first, files.front());
    EXPECT_EQ(periods.Seen(1)->last, files.back());
}

// Stations numbered past 16 bits keep their times as the others do.
TEST(StationPeriods, StationsOfAnyNumber) {
    const std::vector<int> stations = {65535, 65536, 70000, 1};
    StationPeriods periods;
    for (std::uint32_t f = 0; f < 2; ++f) {
        periods.StartFile(f);
        for (int n : stations) periods.RecordTaken(n, Time(static_cast<float>(f + 1), 7));
    }
    periods.Finish();
    for (int n : stations) {
        const std::vector<PeriodTime>& times = periods.Times(n);
        ASSERT_EQ(times.size(), 2u) << n;
        EXPECT_EQ(times[1].file, 1u) << n;
        EXPECT_EQ(times[1].hours, 2) << n;
        EXPECT_EQ(times[1].minutes, 7) << n;
    }
}

// Narrowed once the files are read: the stations left out lose their times,
// and a time of theirs that cannot be folded no longer fails the finish; a
// kept station's still does.
TEST(StationPeriods, NarrowedToTheStationsShownOnceRead) {
    for (const bool keep_the_unfoldable : {false, true}) {
        StationPeriods periods;
        for (std::size_t f = 0; f < 3; ++f) {
            periods.StartFile(f);
            periods.RecordTaken(1, Time(1, 5));
            periods.RecordTaken(2, Time(0, f == 0 ? 1e11f : 1));  // its whole hours do not fit in 32 bits
        }
        periods.KeepTimesOf(keep_the_unfoldable ? std::vector<int>{1, 2} : std::vector<int>{1});
        periods.StartFile(3);
        periods.RecordTaken(1, Time(0, 2));
        periods.RecordTaken(2, Time(0, 2));
        if (keep_the_unfoldable) {
            try {
                periods.Finish();
                ADD_FAILURE() << "folded";
            } catch (const Failure& f) {
                EXPECT_EQ(f.number, kOverflow);
            }
            continue;
        }
        periods.Finish();
        const std::vector<PeriodTime> times = periods.Times(1);
        ASSERT_EQ(times.size(), 4u);
        EXPECT_EQ(times.back().file, 3u);
        EXPECT_EQ(times.back().minutes, 2);
        EXPECT_TRUE(periods.Times(2).empty());
        for (std::size_t f = 0; f < 4; ++f) EXPECT_EQ(periods.FileStations(f), 2);
        EXPECT_EQ(periods.Seen(2)->last, 3u);
    }
}

}  // namespace
}  // namespace peld
