#include <gtest/gtest.h>

#include <string>

#include "analysis/connection.h"
#include "analysis/record_field.h"

namespace peld {
namespace {

struct NumericCase {
    std::string field;
    float value;
};

TEST(NumericField, ReadsSignDigitsAndPointAndGivesZeroWithoutDigits) {
    const NumericCase cases[] = {
        {"05", 5},
        {" 5", 5},
        {"5 ", 5},
        {"12", 12},
        {"1 2", 12},  // blanks are skipped wherever they stand
        {"\t7", 7},
        {"\r\n3", 3},
        {"3\n1", 31},
        {"", 0},
        {"  ", 0},
        {"ab", 0},
        {"--", 0},
        {"-", 0},
        {"+", 0},
        {".", 0},
        {"-5", -5},
        {"+5", 5},
        {"5-", 5},  // a sign after the digits ends the number
        {"1a", 1},
        {"a1", 0},
        {".5", 0.5f},
        {"1.5", 1.5f},
        {"1.2.3", 1.2f},  // a second point ends the number
        {"- 4", -4},
        {"1E", 1},  // no exponent: a letter ends the number
        {"&5", 5},  // an ampersand before 0 to 7 gives that digit
        {"&0", 0},
        {"&7", 7},
        {"& 6", 6},
        {" &3", 3},
        {"&8", 0},
        {"&9", 0},
        {"&", 0},
        {"&H", 0},
        {"5&", 5},
        {"-&5", 0},
        {std::string("\0"
                     "4",
                     2),
         0},
        {"\xff\x80", 0},
    };
    for (const NumericCase& c : cases) EXPECT_FLOAT_EQ(NumericField(c.field), c.value) << "field \"" << c.field << "\"";
}

// A record with `mark` at column `column`, blanks elsewhere, `length` long.
std::string WithAt(std::size_t length, std::size_t column, const std::string& mark) {
    std::string r(length, ' ');
    r.replace(column - 1, mark.size(), mark);
    return r;
}

TEST(RecordField, FieldsAtColumnsShortenAtTheRecordEnd) {
    EXPECT_EQ(FieldAt("abcdef", 2, 3), "bcd");
    EXPECT_EQ(FieldAt("abcdef", 5, 3), "ef");
    EXPECT_EQ(FieldAt("abcdef", 6, 3), "f");
    EXPECT_EQ(FieldAt("abcdef", 7, 3), "");
    EXPECT_EQ(FieldAt("", 1, 4), "");
}

TEST(RecordField, MessageTypeStandsEightColumnsAfterTheFirstColonInColumns30To50) {
    struct Case {
        std::string record;
        std::string type;
    };
    std::string two_colons = WithAt(60, 35, ":");
    two_colons.replace(40, 1, ":");  // a second colon at 41
    two_colons.replace(42, 2, "PN");
    two_colons.replace(47, 2, "TN");
    const Case cases[] = {
        {WithAt(60, 30, ":       TN"), "TN"},
        {WithAt(60, 40, ":       B$"), "B$"},  // a colon in column 40 gives columns 48-49
        {WithAt(60, 50, ":       PY"), "PY"},  // columns 58-59
        {WithAt(60, 29, ":       TN"), ""},    // column 29 is outside the range
        {WithAt(62, 51, ":       TN"), ""},    // and so is column 51
        {two_colons, "PN"},                    // the first colon counts
        {WithAt(58, 50, ":       T"), "T"},    // cut short by the end of the line
        {WithAt(57, 50, ":"), ""},
        {WithAt(45, 45, ":"), ""},
        {std::string(29, ':'), ""},  // too short to reach column 30
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(MessageType(c.record), c.type) << "record \"" << c.record << "\"";
}

TEST(RecordField, ConnectionTimeComesFromDayHourAndMinuteColumns) {
    ConnectionTime t = ConnectionTimeOf("Mon Jan 05 23:07:59 1990 BBS Q1ABC");
    EXPECT_EQ(t.day, 5);
    EXPECT_EQ(t.hour, 23);
    EXPECT_EQ(t.minute, 7);

    // Unreadable fields read as 0; a record too short for them gives 0 too.
    t = ConnectionTimeOf("Mon Jan xx ab:-3:00 1990 BBS Q1ABC");
    EXPECT_EQ(t.day, 0);
    EXPECT_EQ(t.hour, 0);
    EXPECT_EQ(t.minute, -3);
    t = ConnectionTimeOf("Mon Jan 1");
    EXPECT_EQ(t.day, 1);
    EXPECT_EQ(t.hour, 0);
    EXPECT_EQ(t.minute, 0);
}

}  // namespace
}  // namespace peld
