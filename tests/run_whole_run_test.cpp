// Whole runs through the menu, both branches, the output step, the cycle
// question, the erase step and the error stop, with a scripted keyboard.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/examples.h"
#include "support/test_run.h"

namespace peld {
namespace {

namespace fs = std::filesystem;
using test::kExampleReport;
using test::ReadFile;
using test::RunScripted;
using test::ScratchDir;
using test::WriteFile;

// A log of one connection of Q1ABC: 10:15 to 11:40, one message of type TN.
const char kLog[] =
    "Sun Dec 20 10:15:02 2026 BBS Q1ABC-2   connected on port 1\r\n"
    "Sun Dec 20 10:20:40 2026 MSGI Q1ABC-2  : 1201  TN ALL\r\n"
    "Sun Dec 20 11:40:09 2026 BYE Q1ABC-2   disconnected\r\n";

TEST(WholeRun, ASecondCycleAddsToTheFirstAndReplacesTheReportFile) {
    ScratchDir dir;
    WriteFile("VORN.LOG", kLog);
    // Log cycle, output N, another cycle; log again, output N, no more; no erase.
    auto run = RunScripted({"OUT.RPT", "L", "VORN.LOG", "N", "N", "Y", "L", "VORN.LOG", "N", "N", "N", "N"});
    ASSERT_EQ(run.status, 0) << test::ScreenText(*run.state);
    // The second pass 1 appends to the temp log, and pass 2 counts its old
    // lines again on top of the first cycle's counts: 1 + 2 connects.
    EXPECT_EQ(ReadFile("OUT.RPT"),
              "\"START\"\r\n"
              "\"Q1ABC\",3,0,4,15,3,0,0,0,0,0\r\n"
              "\"END\",3,0,4,15,3,0,0,0,0,0\r\n");
    EXPECT_EQ(run.state->pass2.user_connects, 3.0f);
}

TEST(WholeRun, EraseWithNothingToEraseFailsWith53AndContinuesAtTheMenu) {
    ScratchDir dir;
    WriteFile("IN.RPT", kExampleReport);
    auto run = RunScripted({"OUT.RPT", "R", "IN.RPT", "N", "N", "N", "Y",  // erase: nothing there
                            "Y",                                           // continue
                            "R", "IN.RPT", "N", "N", "N", "N"});
    ASSERT_EQ(run.status, 0) << test::ScreenText(*run.state);
    // The report was merged twice: nothing counted before the failure was lost.
    EXPECT_EQ(ReadFile("OUT.RPT"),
              "\"START\"\r\n"
              "\"Q1ABC\",6,0,2,50,4,0,8,24,2,0\r\n"
              "\"Q2XY\",2,4,1,40,0,2,0,0,0,0\r\n"  // 100 minutes fold into 1:40
              "\"END\",8,4,4,30,4,2,8,24,2,0\r\n");
}

TEST(WholeRun, EraseFailureScreenThenTheMenuOnACleanScreen) {
    ScratchDir dir;
    WriteFile("IN.RPT", kExampleReport);
    auto run = RunScripted({"OUT.RPT", "R", "IN.RPT", "N", "N", "N", "Y", "Y"});
    EXPECT_EQ(run.status, 1);  // the answers ran out at the menu
    const RunState& state = *run.state;
    EXPECT_EQ(test::Row(state, 1), "Do not process any logs once a report has been processed.");
    EXPECT_EQ(test::Row(state, 2), "Do you wish to input a <R>eport or <L>og? (R/L) ?");
    EXPECT_EQ(test::Row(state, 3), "*Break*");
}

TEST(WholeRun, NAtTheDialogEndsWithStatusZero) {
    ScratchDir dir;
    auto run = RunScripted({"OUT.RPT", "L", "NOSUCH.LOG", "N"});
    EXPECT_EQ(run.status, 0);
    std::string screen = test::ScreenText(*run.state);
    EXPECT_NE(screen.find(" FILE NOT FOUND\n 53\nRECORD BEING PROCESSED------\n\n"
                          "AN ERROR HAS OCCURRED. DO YOU WISH TO CONTINUE? (Y/N)? N"),
              std::string::npos)
        << screen;
    EXPECT_FALSE(fs::exists("OUT.RPT"));  // the cycle ended before its output step
}

}  // namespace
}  // namespace peld
