// Questions: the parsing of a typed line, "Redo from start", the echo and the
// 255-character limit of piped answers.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "dialog/ask.h"
#include "errors/failure.h"
#include "support/test_console.h"
#include "text/upper_case.h"

namespace peld {
namespace {

// Checks how a typed line becomes an answer, first through the parser alone with a table of lines,
// then through whole questions on a scripted console. Ask takes scripted lines until one parses,
// so a rejected line costs one more entry of the script. The tests then look at the returned text,
// the echoed rows, the cursor and the bell count of that same console, which is why the order of
// the calls within a test matters.
struct ParseCase {
    const char* typed;
    std::optional<std::string> value;  // nothing: "Redo from start"
};

TEST(Ask, ParseAnswerRules) {
    const ParseCase cases[] = {
        {"abc", "abc"},
        {"", ""},
        {"   ", ""},
        {"\t \t", ""},
        {"  r  ", "r"},
        {"\tL", "L"},
        {"Mixed Case kept", "Mixed Case kept"},
        {"a,b", std::nullopt},
        {",", std::nullopt},
        {"abc,", std::nullopt},
        {"\"a,b\"", "a,b"},
        {"  \"a,b\"   ", "a,b"},
        {"\"  padded  \"", "  padded  "},
        {"\"unclosed, to the end", "unclosed, to the end"},
        {"\"a\"b", std::nullopt},
        {"\"a\" ,", std::nullopt},
        {"\"a\"\t", std::nullopt},  // only blanks may follow the closing quote
        {"\"\"", ""},
        {"a\"b\"", "a\"b\""},  // a quote that does not come first is a character
        {"a b  c  ", "a b  c"},
        {"x\t", "x\t"},  // only blanks are trimmed at the end
    };
    for (const ParseCase& c : cases) {
        std::optional<std::string> got = ParseAnswer(c.typed);
        // The brackets make leading and trailing blanks or tabs visible in a failure message.
        EXPECT_EQ(got, c.value) << "typed [" << c.typed << "]";
    }
}

// The byte \xe4 and the brace, which comes right after z in ASCII, must pass unchanged.
TEST(Ask, UpperCaseChangesOnlyAtoZ) { EXPECT_EQ(UpperCase("yes, n\xe4 z{}"), "YES, N\xe4 Z{}"); }

TEST(Ask, PromptQuestionMarkEchoAndRedoFromStart) {
    // The bare comma makes the first line invalid, so this single question uses up both entries.
    auto console = test::ScriptedConsole({"a,b", "  \"a,b\"  "});
    EXPECT_EQ(Ask(console->screen, console->keyboard, "NAME "), "a,b");
    EXPECT_EQ(test::Row(console->screen, 1), "NAME ? a,b");
    EXPECT_EQ(test::Row(console->screen, 2), "Redo from start");
    // The echo shows the line as typed, quotes and leading blanks included, while the returned
    // value has lost both.
    EXPECT_EQ(test::Row(console->screen, 3), "NAME ?   \"a,b\"");
    EXPECT_EQ(console->screen.row, 4);
    EXPECT_EQ(console->screen.col, 1);
}

TEST(Ask, PromptIsNotMovedByTheFitRule) {
    auto console = test::ScriptedConsole({"x"});
    // Leaves the cursor at column 71, so the ten characters "QUESTION ?" end exactly at column 80
    // and the blank after them opens row 2.
    ScreenWrite(console->screen, std::string(70, '-'));
    EXPECT_EQ(Ask(console->screen, console->keyboard, "QUESTION "), "x");
    // The prompt starts where the cursor was and wraps at column 80.
    EXPECT_EQ(test::Row(console->screen, 1), std::string(70, '-') + "QUESTION ?");
    EXPECT_EQ(test::Row(console->screen, 2), " x");
}

TEST(Ask, PipedAnswerLineEndsAndLimit) {
    const std::string long_answer(300, 'k');
    auto console = test::ScriptedConsole({"crlf\r", long_answer, std::string(255, 'm')});
    EXPECT_EQ(Ask(console->screen, console->keyboard, "A "), "crlf");
    EXPECT_EQ(console->screen.bells, 0);
    EXPECT_EQ(Ask(console->screen, console->keyboard, "B "),
              std::string(255, 'k'));  // the rest is dropped with the bell
    // One bell covers all 45 dropped characters.
    EXPECT_EQ(console->screen.bells, 1);
    EXPECT_EQ(Ask(console->screen, console->keyboard, "C "), std::string(255, 'm'));  // 255 is still allowed
    EXPECT_EQ(console->screen.bells, 1);
}

TEST(Ask, AnswersRunningOutEndWithStatusOne) {
    auto console = test::ScriptedConsole({});
    try {
        Ask(console->screen, console->keyboard, "Q ");
        FAIL() << "no answer left, yet Ask returned";
    } catch (const ProgramEnd& end) {
        // Input that runs out gives status 1, whereas Ctrl-C gives 0.
        EXPECT_EQ(end.status, 1);
    }
    EXPECT_EQ(test::Row(console->screen, 1), "Q ?");
    EXPECT_EQ(test::Row(console->screen, 2), "*Break*");
}

TEST(Ask, LastLineWithoutLineEndIsStillAnAnswer) {
    auto console = test::ScriptedConsole({});
    // The text is set raw because the missing final line end is what matters here.
    ScriptAnswers(console->keyboard, "first\nlast");
    EXPECT_EQ(Ask(console->screen, console->keyboard, "Q "), "first");
    EXPECT_EQ(Ask(console->screen, console->keyboard, "Q "), "last");
}

TEST(Ask, CtrlCInAPipedLineIsABreak) {
    // The literal is split because c and d are hex digits and would otherwise become part of the
    // \x03 escape.
    auto console =
        test::ScriptedConsole({"ab\x03"
                               "cd"});
    try {
        Ask(console->screen, console->keyboard, "Q ");
        FAIL() << "Ctrl-C did not end the program";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.status, 0);
    }
    // The echo stops at the Ctrl-C, so "cd" is not shown.
    EXPECT_EQ(test::Row(console->screen, 1), "Q ? ab");
    EXPECT_EQ(test::Row(console->screen, 2), "*Break*");
}

}  // namespace
}  // namespace peld
