// The terminal line editor, fed its keys through a pipe and drawing on the
// screen model: editing keys, recall of earlier answers, the 255-character
// limit, answers that wrap past column 80 and scroll at row 24, Ctrl-C and the
// end of input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "console/keyboard.h"
#include "console/screen.h"
#include "dialog/ask.h"
#include "errors/failure.h"
#include "support/test_console.h"

namespace peld {
namespace {

// The sequences a terminal sends for these keys. They are std::string so that the tests can join
// them to typed text with +.
const std::string kLeft = "\x1b[D", kRight = "\x1b[C", kUp = "\x1b[A", kDown = "\x1b[B";
const std::string kHome = "\x1b[H", kEnd = "\x1b[F", kDelete = "\x1b[3~", kBackspace = "\x7f";

// A screen and a keyboard that is a terminal: the keys come through a pipe
// that ends after them.
struct TypedKeys {
    Screen screen;
    Keyboard keyboard;
    int fds[2] = {-1, -1};
    // All keys are written before anything reads them, so they must fit in the pipe's buffer or
    // the write would block. Closing the write end lets the reader see the end of input after the
    // last key.
    explicit TypedKeys(const std::string& keys) {
        EXPECT_EQ(::pipe(fds), 0);
        EXPECT_EQ(::write(fds[1], keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
        ::close(fds[1]);
        keyboard.mode = KeyboardMode::Terminal;
        keyboard.in_fd = fds[0];
    }
    ~TypedKeys() { ::close(fds[0]); }
    // Screen and keyboard outlive the call, so a second Ask goes on with the unread keys, the next
    // free row and the earlier answers. The peld:: is needed because this member hides the
    // function of the same name.
    std::string Ask(std::string_view prompt) { return peld::Ask(screen, keyboard, prompt); }
};

struct EditCase {
    const char* what;
    std::string keys;
    std::string answer;
};

TEST(LineEditor, EditingKeys) {
    // In the fourth case two Lefts put the cursor before "e", Backspace takes the "d", and X and Z
    // go to the two ends: "XabcefZ". In the Ctrl-A case the text grows to "abcde", and Ctrl-D then
    // deletes the "d" under the cursor. Some literals are split because a letter such as "a" right
    // after \x01 would be read as part of the hex escape.
    const EditCase cases[] = {
        {"plain typing", "hello\r", "hello"},
        {"LF ends too", "hello\n", "hello"},
        {"left, backspace, home, insert, end", "abcdef" + kLeft + kLeft + kBackspace + kHome + "X" + kEnd + "Z\r",
         "XabcefZ"},
        {"delete at the cursor", "abc" + kHome + kDelete + "\r", "bc"},
        {"delete at the end does nothing", "abc" + kDelete + "\r", "abc"},
        {"backspace at the start does nothing", "abc" + kHome + kBackspace + "\r", "abc"},
        {"Ctrl-H is backspace", "abc\x08\r", "ab"},
        {"right stops at the end", "ab" + kHome + kRight + kRight + kRight + "c\r", "abc"},
        {"other home and end sequences", "bc\x1bOHa\x1b[4~d\x1b[1~0\x1b[8~e\x1b[7~-\r", "-0abcde"},
        {"a modifier does not change the key", "ab\x1b[1;5Dc\r", "acb"},
        {"Ctrl-A, Ctrl-E, Ctrl-B, Ctrl-F, Ctrl-D",
         "bd\x01"
         "a\x05"
         "e\x02\x02"
         "c\x06\x02\x04\r",
         "abce"},
        {"Ctrl-U empties the line", "wrong\x15right\r", "right"},
        {"other control characters are ignored",
         "a\x07\x0b"
         "b\x1b[Zc\r",
         "abc"},
        {"CR LF is one Enter", "one\r\n", "one"},
        {"the typed line goes through the input rules", "  \"a,b\"  \r", "a,b"},
    };
    // Each case gets its own screen and keyboard, so no earlier answer or cursor position carries
    // over.
    for (const EditCase& c : cases) {
        TypedKeys typed(c.keys);
        EXPECT_EQ(typed.Ask("Q "), c.answer) << c.what;
        EXPECT_EQ(typed.screen.row, 2) << c.what;
        EXPECT_EQ(typed.screen.col, 1) << c.what;
    }
}

TEST(LineEditor, EchoShowsTheEditedLine) {
    TypedKeys typed("abcdef" + kLeft + kLeft + kBackspace + kHome + "X" + kEnd + "Z\r");
    typed.Ask("Q ");
    EXPECT_EQ(test::Row(typed.screen, 1), "Q ? XabcefZ");
    // The echo takes the current colours.
    EXPECT_EQ(CellAt(typed.screen, 1, 5).fg, typed.screen.fg);
}

TEST(LineEditor, RecallsEarlierAnswers) {
    // For the fourth question three Ups reach the oldest answer and Down steps to "second", which
    // then gets the "!". The last question gets six Ups against at most five earlier answers, so
    // the surplus must stay on "first".
    TypedKeys typed("first\rsecond\r" + kUp + kUp + "\r" + kUp + kUp + kUp + kDown + "!\r" + "draft" + kUp + kDown +
                    "\r" + kUp + kUp + kUp + kUp + kUp + kUp + "\r");
    TypedKeys& st = typed;
    EXPECT_EQ(st.Ask("Q "), "first");
    EXPECT_EQ(st.Ask("Q "), "second");
    EXPECT_EQ(st.Ask("Q "), "first");
    EXPECT_EQ(st.Ask("Q "), "second!");
    EXPECT_EQ(st.Ask("Q "), "draft");  // Down past the newest brings back the line being typed
    EXPECT_EQ(st.Ask("Q "), "first");  // Up stops at the oldest
    // "second" was drawn here before "first" replaced it, so a "d" would remain if the longer text
    // were not blanked.
    EXPECT_EQ(test::Row(st.screen, 3), "Q ? first");
    EXPECT_EQ(test::Row(st.screen, 4), "Q ? second!");
}

TEST(LineEditor, ShorterRecalledAnswerLeavesNoOldCharacters) {
    // The recalled "a" replaces 11 characters, so 10 cells must be blanked. The answer alone would
    // not show a failure to do so; the row does.
    TypedKeys typed("a\rlonger text" + kUp + "\r");
    EXPECT_EQ(typed.Ask("Q "), "a");
    EXPECT_EQ(typed.Ask("Q "), "a");
    EXPECT_EQ(test::Row(typed.screen, 2), "Q ? a");
}

TEST(LineEditor, RefusesTheTwoHundredFiftySixthCharacterWithTheBell) {
    TypedKeys typed(std::string(260, 'x') + kHome + "y\r");
    EXPECT_EQ(typed.Ask("Q "), std::string(255, 'x'));
    // Five bells for the x's beyond 255 and one for the y. The y is refused even at the front,
    // because the limit is on the length of the answer and not on the cursor position.
    EXPECT_EQ(typed.screen.bells, 6);
}

TEST(LineEditor, AnswerWrapsPastColumnEighty) {
    // The prompt ends in column 71; a 100-character answer fills the rest of
    // row 1 and 90 columns more.
    std::string answer;
    // Running letters instead of one repeated character, so that text shifted by a column or a row
    // is noticed.
    for (int i = 0; i < 100; ++i) answer += static_cast<char>('a' + i % 26);
    // Inserting "<" at the front moves the whole answer one column on, so the last character of
    // each full row must pass to the next row.
    std::string keys = answer + kHome + "<" + kEnd + ">";
    for (int i = 0; i < 12; ++i) keys += kLeft;  // Enter ends the answer wherever the cursor is
    TypedKeys typed(keys + "\r");
    TypedKeys& st = typed;
    ScreenWrite(st.screen, std::string(66, '.'));
    std::string got = st.Ask("Q ");
    std::string expect = "<" + answer + ">";
    EXPECT_EQ(got, expect);
    // 66 dots, 4 characters of prompt and 102 of answer make 172: two full rows and 12 characters
    // on row 3, which puts the cursor on row 4 after Enter.
    std::string shown = std::string(66, '.') + "Q ? " + expect;
    EXPECT_EQ(test::Row(st.screen, 1), shown.substr(0, 80));
    EXPECT_EQ(test::Row(st.screen, 2), shown.substr(80, 80));
    EXPECT_EQ(test::Row(st.screen, 3), shown.substr(160));
    EXPECT_EQ(st.screen.row, 4);
}

TEST(LineEditor, DeletingAcrossTheWrapRedrawsBothRows) {
    std::string keys = std::string(20, 'a') + std::string(10, 'b') + kHome;
    for (int i = 0; i < 15; ++i) keys += kRight;
    // With the cursor after 15 of the 20 a's, Delete takes the one under it and Backspace the one
    // before it. That leaves 18 a's, so two b's move up to row 1 and row 2 shrinks from 10
    // characters to 8.
    keys += kDelete + kBackspace + "\r";
    TypedKeys typed(keys);
    TypedKeys& st = typed;
    ScreenWrite(st.screen, std::string(56, '.'));
    std::string got = st.Ask("Q ");
    EXPECT_EQ(got, std::string(18, 'a') + std::string(10, 'b'));
    // 56 dots and "Q ? " fill 60 columns: 20 characters are left on row 1.
    EXPECT_EQ(test::Row(st.screen, 1), std::string(56, '.') + "Q ? " + std::string(18, 'a') + "bb");
    EXPECT_EQ(test::Row(st.screen, 2), std::string(8, 'b'));
}

TEST(LineEditor, AnswerScrollingAtRowTwentyFour) {
    std::string answer(200, 'z');
    answer[0] = 'A';
    // By the time Home is pressed the prompt has scrolled from row 24 to row 22, so the cursor and
    // the redraw must follow the start of the answer to its new row.
    TypedKeys typed(answer + kHome + kDelete + "B" + kEnd + "\r");
    TypedKeys& st = typed;
    MoveCursor(st.screen, 22, 1);
    // A marker for counting scrolls: it starts on row 22 and must end on row 19, three rows up.
    ScreenWrite(st.screen, "above");
    MoveCursor(st.screen, 24, 1);
    std::string got = st.Ask("Q ");
    std::string expect = "B" + answer.substr(1);
    EXPECT_EQ(got, expect);
    // "Q ? " and 200 characters take three rows from row 24: two scrolls while
    // typing and one for the Enter.
    EXPECT_EQ(test::Row(st.screen, 19), "above");
    std::string shown = "Q ? " + expect;
    EXPECT_EQ(test::Row(st.screen, 21), shown.substr(0, 80));
    EXPECT_EQ(test::Row(st.screen, 22), shown.substr(80, 80));
    EXPECT_EQ(test::Row(st.screen, 23), shown.substr(160));
    EXPECT_EQ(test::Row(st.screen, 24), "");
    EXPECT_EQ(st.screen.row, 24);
    EXPECT_EQ(st.screen.col, 1);
}

TEST(LineEditor, CtrlCShowsBreakAndEndsWithStatusZero) {
    // Home leaves the cursor on the "a" when Ctrl-C arrives, yet *Break* must appear on the next
    // row and not over the answer.
    TypedKeys typed("abc" + kHome + "\x03");
    try {
        typed.Ask("Q ");
        FAIL() << "Ctrl-C did not end the program";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.status, 0);
    }
    EXPECT_EQ(test::Row(typed.screen, 1), "Q ? abc");
    EXPECT_EQ(test::Row(typed.screen, 2), "*Break*");
}

TEST(LineEditor, EndOfInputEndsLikeAnswersRunningOut) {
    // No Enter follows, so the pipe ends in the middle of the answer. The half-typed text is not
    // returned; the screen looks as it does after Ctrl-C, and only the status, 1 instead of 0,
    // tells the two apart.
    TypedKeys typed("half");
    try {
        typed.Ask("Q ");
        FAIL() << "the end of input did not end the program";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.status, 1);
    }
    EXPECT_EQ(test::Row(typed.screen, 1), "Q ? half");
    EXPECT_EQ(test::Row(typed.screen, 2), "*Break*");
}

}  // namespace
}  // namespace peld
