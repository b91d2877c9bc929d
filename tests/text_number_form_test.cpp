/*
 * Pins the exact text of floats and integers, where a blank holds the place of a missing minus
 * sign. Strings are compared whole, so that blank, a dropped leading zero and the two exponent
 * digits all count.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "text/number_form.h"

namespace peld {
namespace {

struct NumberCase {
    float value;
    const char* form;
};

TEST(NumberForm, PrintsSignPositionAndSevenSignificantDigits) {
    // Seven digits decide the form on both sides of the point. 9999999 stays plain while 10000000
    // becomes 1E+07; .0000001 fits in seven decimals, but 0.01234567 needs eight and becomes
    // 1.234567E-02. A float cannot hold 99999999 and stores 100000000, hence 1E+08.
    const NumberCase cases[] = {
        {0.0f, " 0"},
        {-0.0f, " 0"},
        {12.0f, " 12"},
        {-3.0f, "-3"},
        {1.5f, " 1.5"},
        {0.5f, " .5"},
        {0.001f, " .001"},
        {100000.0f, " 100000"},
        {123456.7f, " 123456.7"},
        {1234567.0f, " 1234567"},
        {1234567.5f, " 1234568"},
        {1234566.5f, " 1234567"},  // a half in the eighth digit rounds up, not to even
        {12345678.0f, " 1.234568E+07"},
        {10000000.0f, " 1E+07"},
        {0.0000001f, " .0000001"},
        {0.000000015f, " 1.5E-08"},
        {0.01234567f, " 1.234567E-02"},
        {-1234.5f, "-1234.5"},
        {9999999.0f, " 9999999"},
        {99999999.0f, " 1E+08"},
        {-10000000.0f, "-1E+07"},
        {123.45f, " 123.45"},
        {15000000.0f, " 1.5E+07"},
        {1e20f, " 1E+20"},
        {60.0f, " 60"},
        {30.5f, " 30.5"},
    };
    for (const NumberCase& c : cases) EXPECT_EQ(FormatNumber(c.value), c.form) << "value " << c.value;
}

TEST(NumberForm, CompactFormDropsOnlyABlankSign) {
    EXPECT_EQ(CompactNumber(0.0f), "0");
    EXPECT_EQ(CompactNumber(25.0f), "25");
    EXPECT_EQ(CompactNumber(-3.0f), "-3");
    EXPECT_EQ(CompactNumber(0.5f), ".5");
    EXPECT_EQ(CompactNumber(12345678.0f), "1.234568E+07");
}

TEST(NumberForm, IntegerForm) {
    EXPECT_EQ(FormatInteger(53), " 53");
    EXPECT_EQ(FormatInteger(0), " 0");
    EXPECT_EQ(FormatInteger(-7), "-7");
    EXPECT_EQ(FormatInteger(32767), " 32767");
    EXPECT_EQ(FormatInteger(-32768), "-32768");
}

TEST(NumberForm, AppendedIntegersAreToStringsDigits) {
    // LLONG_MIN has no positive counterpart in long long, so plain negation would overflow. The
    // starting "x" shows that digits are added after existing text.
    for (long long v : {0LL, 7LL, -7LL, 10LL, 1234567890123LL, -1000LL, LLONG_MAX, LLONG_MIN}) {
        std::string out = "x";
        AppendInteger(out, v);
        EXPECT_EQ(out, "x" + std::to_string(v));
    }
    for (unsigned long long v : {0ULL, 9ULL, 10ULL, ULLONG_MAX}) {
        std::string out = "x";
        AppendUnsigned(out, v);
        EXPECT_EQ(out, "x" + std::to_string(v));
    }
}

}  // namespace
}  // namespace peld
