/*
 * Checks the wording of counts through two tables, one joining a number to its noun and one naming
 * how often something happened.
 */
#include <gtest/gtest.h>

#include "text/counted_words.h"

namespace peld {
namespace {

TEST(CountedWords, OneTakesTheSingularEveryOtherCountThePlural) {
    struct Case {
        long n;
        const char* text;
    };
    // The plural goes with 0 and -1 too, and 100001 carries no digit grouping.
    const Case cases[] = {
        {0, "0 records"}, {1, "1 record"}, {2, "2 records"}, {-1, "-1 records"}, {100001, "100001 records"}};
    for (const Case& c : cases) EXPECT_EQ(CountedWords(c.n, "record", "records"), c.text);
}

TEST(TimesWord, TwiceAndThreeTimesInWordsMoreAsANumber) {
    struct Case {
        long n;
        const char* text;
    };
    const Case cases[] = {{2, "twice"}, {3, "three times"}, {4, "4 times"}, {12, "12 times"}};
    for (const Case& c : cases) EXPECT_EQ(TimesWord(c.n), c.text);
}

}  // namespace
}  // namespace peld
