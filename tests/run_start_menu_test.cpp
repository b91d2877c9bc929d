// Whole runs up to the main menu, and the menu question with its answers.
#include <gtest/gtest.h>

#include <string>

#include "dialog/questions.h"
#include "run/run_flow.h"
#include "run/run_state.h"
#include "support/test_run.h"

namespace peld {
namespace {

using test::Row;
using test::RunScripted;
using test::ScratchDir;
using test::ScriptedState;

const char kTitle[] = " PELD LOG PROCESSOR FOR VORN LOGS        Ver 2.12                       ";
const char kCompat[] = " Reports compatable with ver 1.30 for KELVADOR logs.                    ";
const char kWarning[] = " WARNING - RUN IN SUB-DIRECTORY WITH ONLY THE LOG FILE AND THIS PROGRAM ";
const char kNote1[] = " NOTE - THIS IS A DISK INTENSIVE PROGRAM. YOU MUST HAVE AT LEAST DOUBLE THE";
const char kNote2[] = " FREE SPACE AS THE LOG YOU PLAN TO ANALYZE, IN A SEPARATE SUB-DIRECTORY.   ";
const char kMenuLine[] = "Do not process any logs once a report has been processed.";
// Ends in a blank that Row does not return when nothing follows it, so comparisons through Row
// leave it out or strip it first.
const char kMenuQuestion[] = "Do you wish to input a <R>eport or <L>og? (R/L) ? ";

TEST(RunFlowStart, StartScreenTextsColoursAndRows) {
    ScratchDir dir;
    auto r = RunScripted({"REPORT.OUT"});
    const Screen& s = r.state->console.screen;
    EXPECT_EQ(r.status, 1);  // the answers ran out at the menu
    // sizeof counts the closing NUL, hence the minus one. These stop the test at once if a literal
    // has lost its width, because the substr lengths below, 72 and 75, rely on it.
    ASSERT_EQ(sizeof kTitle - 1, 72u);
    ASSERT_EQ(sizeof kCompat - 1, 72u);
    ASSERT_EQ(sizeof kWarning - 1, 72u);
    ASSERT_EQ(sizeof kNote1 - 1, 75u);
    ASSERT_EQ(sizeof kNote2 - 1, 75u);
    EXPECT_EQ(RowText(s, 1).substr(0, 72), kTitle);
    EXPECT_EQ(RowText(s, 2).substr(0, 72), kCompat);
    EXPECT_EQ(RowText(s, 3).substr(0, 72), kWarning);
    EXPECT_EQ(RowText(s, 4).substr(0, 75), kNote1);
    EXPECT_EQ(RowText(s, 5).substr(0, 75), kNote2);
    EXPECT_EQ(Row(*r.state, 6), "Please enter OUTPUT filename ? REPORT.OUT");
    EXPECT_EQ(Row(*r.state, 7), kMenuLine);
    EXPECT_EQ(Row(*r.state, 8), "Do you wish to input a <R>eport or <L>og? (R/L) ?");
    EXPECT_EQ(Row(*r.state, 9), "*Break*");
    EXPECT_EQ(r.state->output_file_name, "REPORT.OUT");
    EXPECT_EQ(s.bells, 1);

    // The bars are 72 columns wide: only the characters written take the colours.
    struct Bar {
        int row, fg, bg;
    };
    for (Bar bar : {Bar{1, 1, 7}, Bar{2, 4, 3}, Bar{3, 4, 7}}) {
        for (int c = 1; c <= 72; ++c) {
            ASSERT_EQ(CellAt(s, bar.row, c).fg, bar.fg) << "row " << bar.row << " column " << c;
            ASSERT_EQ(CellAt(s, bar.row, c).bg, bar.bg) << "row " << bar.row << " column " << c;
        }
        EXPECT_EQ(CellAt(s, bar.row, 73).bg, 0) << "row " << bar.row;
    }
    // Everything after the bars is light green on black.
    for (int row = 4; row <= 9; ++row) {
        EXPECT_EQ(CellAt(s, row, 1).fg, 10) << "row " << row;
        EXPECT_EQ(CellAt(s, row, 1).bg, 0) << "row " << row;
    }
    EXPECT_EQ(s.fg, 10);
    EXPECT_EQ(s.bg, 0);
}

TEST(RunFlowStart, OutputFileNameIsKeptUnaltered) {
    ScratchDir dir;
    // Blanks outside the quotes go, while the quotes keep the comma and the blanks inside as part
    // of the one name.
    auto r = RunScripted({"  \"My Report, 1\"  "});
    EXPECT_EQ(r.state->output_file_name, "My Report, 1");
    // Without quotes the comma makes two values for one question, so the answer is refused on row
    // 7 and the next one is taken instead.
    auto refused = RunScripted({"a,b", "ok"});
    EXPECT_EQ(Row(*refused.state, 7), "Redo from start");
    EXPECT_EQ(refused.state->output_file_name, "ok");
}

TEST(RunFlowStart, AnswerOfMoreThan255CharactersIsCut) {
    ScratchDir dir;
    // 300 characters are given and 255 kept; the 45 left over ring the bell once between them, not
    // once each.
    auto r = RunScripted({std::string(300, 'F')});
    EXPECT_EQ(r.state->output_file_name, std::string(255, 'F'));
    EXPECT_EQ(r.state->console.screen.bells, 2);  // the start-up bell and the refused characters
}

// Ctrl-C and a script that runs out both print *Break*; the exit status tells them apart, 0 here
// against 1 there.
TEST(RunFlowStart, CtrlCAtAQuestionEndsWithStatusZero) {
    ScratchDir dir;
    auto r = RunScripted({"OUT", "\x03"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(Row(*r.state, 8), "Do you wish to input a <R>eport or <L>og? (R/L) ?");
    EXPECT_EQ(Row(*r.state, 9), "*Break*");
}

TEST(RunFlowMenu, OtherAnswersRepeatTheMenuWithoutClearing) {
    ScratchDir dir;
    // OUT is echoed on row 6, so the menu starts on row 7. Six refused choices at two rows each
    // bring it to row 19 for a,b; its refusal is on row 21, and row 22 repeats the question
    // without the menu line.
    auto r = RunScripted({"OUT", "", " ", "X", "RL", "Report", "LOG", "a,b"});
    EXPECT_EQ(r.status, 1);
    // Six refused choices, one "Redo from start", each followed by the menu again.
    int row = 7;
    for (const char* answer : {"", " ", "X", "RL", "Report", "LOG"}) {
        EXPECT_EQ(Row(*r.state, row), kMenuLine) << "answer [" << answer << "]";
        // Row gives no trailing blanks, so the expected text must lose them too; for the empty
        // answer that is the question's own last blank.
        std::string shown = std::string(kMenuQuestion) + answer;
        while (!shown.empty() && shown.back() == ' ') shown.pop_back();
        EXPECT_EQ(Row(*r.state, row + 1), shown);
        row += 2;
    }
    EXPECT_EQ(Row(*r.state, row), kMenuLine);
    EXPECT_EQ(Row(*r.state, row + 1), std::string(kMenuQuestion) + "a,b");
    EXPECT_EQ(Row(*r.state, row + 2), "Redo from start");
    EXPECT_EQ(Row(*r.state, row + 3), "Do you wish to input a <R>eport or <L>og? (R/L) ?");
    EXPECT_EQ(Row(*r.state, 1).substr(0, 5), " PELD");  // never cleared
}

struct MenuCase {
    std::string answer;
    MenuChoice choice;
    const char* question;
};

// Calls AskMainMenu directly on a fresh screen, so the menu line is on row 1 and the file question
// on row 3. One call takes both answers: the letter, in either case and with blanks or a tab
// around it, then the name.
TEST(RunFlowMenu, RAndLChooseTheBranchAndAskForTheFile) {
    const MenuCase cases[] = {
        {"R", MenuChoice::Report, " Please enter REPORT Filename. ? "},
        {"r", MenuChoice::Report, " Please enter REPORT Filename. ? "},
        {"  r  ", MenuChoice::Report, " Please enter REPORT Filename. ? "},
        {"L", MenuChoice::Log, " Please enter LOG Filename. ? "},
        {"l", MenuChoice::Log, " Please enter LOG Filename. ? "},
        {"\tL ", MenuChoice::Log, " Please enter LOG Filename. ? "},
    };
    for (const MenuCase& c : cases) {
        auto state = ScriptedState({c.answer, "  Name.LOG "});
        MenuAnswer menu = AskMainMenu(state->console.screen, state->console.keyboard);
        EXPECT_EQ(menu.choice, c.choice) << c.answer;
        EXPECT_EQ(menu.file_name, "Name.LOG") << c.answer;
        EXPECT_EQ(Row(*state, 1), kMenuLine);
        // The echo keeps the leading blanks as typed, though the name returned has lost them.
        EXPECT_EQ(Row(*state, 3), std::string(c.question) + "  Name.LOG") << c.answer;
    }
}

// The whole trimmed answer must be a single Y of either case: "yes" counts as no although it
// starts with y, and so does an empty answer.
TEST(RunFlowMenu, AnotherCycleOnlyForY) {
    const std::pair<const char*, bool> cases[] = {
        {"Y", true}, {"y", true}, {" y ", true}, {"", false}, {"yes", false}, {"N", false}, {"x", false},
    };
    for (const auto& [answer, more] : cases) {
        auto state = ScriptedState({answer});
        EXPECT_EQ(AskAnotherCycle(state->console.screen, state->console.keyboard), more) << "answer [" << answer << "]";
        // rfind from position 0 can match only at the start of the row, so this is a prefix test
        // that ignores the echoed answer.
        EXPECT_EQ(RowText(state->console.screen, 1).rfind("DO YOU WISH TO PROCESS ANOTHER REPORT? ? ", 0), 0u);
    }
}

}  // namespace
}  // namespace peld
