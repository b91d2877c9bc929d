// The one form of untrusted text in messages without a screen: every control
// a terminal would act on becomes '?'.
#include <gtest/gtest.h>

#include "text/printable_text.h"

namespace peld {
namespace {

TEST(PrintableText, ControlsOfEveryKindBecomeAQuestionMark) {
    struct Case {
        std::string text;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {"Q1ABC.LOG", "Q1ABC.LOG"},
        {"\x1b]0;owned\x07", "?]0;owned?"},
        {std::string("a\0b\tc\rd\x7f", 8), "a?b?c?d?"},
        {"line\nnext", "line?next"},
        // C1 as UTF-8 (CSI, U+009B) is one '?'; as a byte alone too.
        {"\xC2\x9B"
         "2J",
         "?2J"},
        {"\xC2\x80\xC2\x9F", "??"},
        {"\x9B"
         "2J\x85",
         "?2J?"},
        // UTF-8 names stay readable, also where a continuation byte lies in
        // 0x80-0x9F; other lone bytes stay as they are.
        {"M\xC3\xBCller.LOG", "M\xC3\xBCller.LOG"},
        {"\xC2\xA0\xE4\xB8\x80\xF0\x9F\x98\x80", "\xC2\xA0\xE4\xB8\x80\xF0\x9F\x98\x80"},
        {"\xE9t\xE9", "\xE9t\xE9"},
        // Broken or overlong sequences: their C1-range bytes are controls.
        {"\xC2", "\xC2"},
        {"\xE4\x80", "\xE4?"},
        {"\xC0\x9B", "\xC0?"},
        {"\xE0\x80\x9B", "\xE0??"},
    };
    for (const Case& c : cases) EXPECT_EQ(PrintableText(c.text), c.shown) << c.shown;
    EXPECT_EQ(PrintableText("a\nb\x1b\n", true), "a\nb?\n");
}

}  // namespace
}  // namespace peld
