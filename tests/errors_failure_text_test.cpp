// The failure words: one table for the commands' one-line messages and the
// error stop's screen.
#include <gtest/gtest.h>

#include <string>

#include "errors/failure_text.h"

namespace peld {
namespace {

TEST(FailureText, NumberAndWords) {
    struct Case {
        int number;
        const char* text;
    };
    const Case cases[] = {
        {53, "53 FILE NOT FOUND"},
        {25, "25 PRINTER WRITE FAULT"},                  // words, though the screen has no lines of its own
        {24, "24 LPT1: OUT OF PAPER OR NOT TURNED ON"},  // without the screen's blanks
        {7, "7 PROGRAM OUT OF MEMORY"},
        {99, "99 CAUSE NOT KNOWN"},
        {-3, "-3 CAUSE NOT KNOWN"},
        {0, "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(FailureText(c.number), c.text);
}

// A failure that has screen lines says the same there as in its one-line
// message, and each of its lines is ended.
TEST(FailureText, ScreenLinesHoldTheWords) {
    for (const FailureWords& w : AllFailureWords()) {
        EXPECT_EQ(FindFailureWords(w.number), &w) << w.number;
        EXPECT_FALSE(w.words.empty()) << w.number;
        if (w.screen_lines.empty()) continue;
        EXPECT_NE(w.screen_lines.find(w.words), std::string_view::npos) << w.number;
        EXPECT_EQ(w.screen_lines.back(), '\n') << w.number;
    }
    EXPECT_EQ(FindFailureWords(99), nullptr);
}

}  // namespace
}  // namespace peld
