#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ingest/log_format.h"

namespace peld {
namespace {

TEST(LogFormat, StampOfReadsTheStampOrNothing) {
    struct Case {
        const char* line;
        std::optional<LineTime> time;
    };
    const Case cases[] = {
        {"Mon Dec 20 10:00:09 2026 BBS  Q1ABC", LineTime{2026, 12, 20, 10, 0, 9}},
        {"Thu Jan  1 00:00:00 2026", LineTime{2026, 1, 1, 0, 0, 0}},        // a blank before the day
        {"Thu Jan 01 23:59:59 2026", LineTime{2026, 1, 1, 23, 59, 59}},     // a zero before it
        {"Sat Feb 29 12:00:00 2028 BBS", LineTime{2028, 2, 29, 12, 0, 0}},  // a leap day
        {"Sun Feb 29 12:00:00 2026 BBS", std::nullopt},                     // not in 2026
        {"Mon Apr 31 12:00:00 2026", std::nullopt},
        {"Mon Dec  0 10:00:09 2026", std::nullopt},
        {"Mon Dec 00 10:00:09 2026", std::nullopt},
        {"Mon Dec 32 10:00:09 2026", std::nullopt},
        {"Mon Dec 20 10:00:09 20X6", std::nullopt},
        {"Mon Dec 20 24:00:00 2026", std::nullopt},
        {"Mon Dec 20 10:60:00 2026", std::nullopt},
        {"Mon Dec 20 10:00:09 202", std::nullopt},  // short
        {"Mon Dek 20 10:00:09 2026", std::nullopt},
        {"Mxn Dec 20 10:00:09 2026", std::nullopt},
        {"Mon Dec 20 10.00.09 2026", std::nullopt},
        {"Mon Dec 2x 10:00:09 2026", std::nullopt},
        {" CALL   CONN   REJ'S   HRS    MNS    ST", std::nullopt},  // a summary table's header
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(StampOf(c.line), c.time) << c.line;
}

// A log's first and last stamp come from the records pass 1 uses, and only
// from a stamp that reads.
TEST(LogFormat, UsedStampIsTheStampOfAUsedRecord) {
    const std::string used = "Mon Dec 20 10:00:09 2026 BBS  Q1ABC     #1 ";
    ASSERT_GE(used.size(), kShortLine);
    EXPECT_EQ(UsedStamp(used), std::optional<std::string_view>("Mon Dec 20 10:00:09 2026"));
    EXPECT_EQ(UsedStamp(used.substr(0, kShortLine - 1)), std::nullopt);  // a short line
    std::string noise = used;
    noise.replace(4, 3, "Dek");
    EXPECT_EQ(UsedStamp(noise), std::nullopt);
}

// The one calendar of stamps and periods: every fourth year a leap year, but
// not a century unless it is a fourth one.
TEST(LogFormat, MonthLengthsAndLeapYears) {
    const struct {
        int year, month, days;
    } cases[] = {{2026, 1, 31}, {2026, 2, 28}, {2028, 2, 29}, {1900, 2, 28},  {2000, 2, 29}, {2100, 2, 28},
                 {2026, 4, 30}, {2026, 6, 30}, {2026, 9, 30}, {2026, 11, 30}, {2026, 12, 31}};
    for (const auto& c : cases) EXPECT_EQ(DaysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
}

TEST(LogFormat, SecondsOfCountsAcrossMonthsAndYears) {
    const LineTime new_year_eve{2026, 12, 31, 23, 0, 0};
    const LineTime new_year{2027, 1, 1, 1, 0, 0};
    EXPECT_EQ(SecondsOf(new_year) - SecondsOf(new_year_eve), 2 * 3600);
    EXPECT_EQ(SecondsOf(LineTime{1970, 1, 1, 0, 0, 1}), 1);
    EXPECT_EQ(SecondsOf(LineTime{2028, 3, 1, 0, 0, 0}) - SecondsOf(LineTime{2028, 2, 28, 0, 0, 0}), 2 * 86400);
}

}  // namespace
}  // namespace peld
