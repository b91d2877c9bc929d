/*
 * Checks the dialog step that sends the table to the printer, a text file, both or neither, and
 * then writes the report file. Scripted runs feed a list of answers through the whole dialog and
 * hand back a status and the final state; the last test calls the step directly on a hand-built
 * table. What was written is compared byte for byte, and printing can be read back because the
 * fixture puts PRINTER.OUT behind PELD_PRINTER.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "dialog/output_step.h"
#include "report/summary_table.h"
#include "run/run_state.h"
#include "support/examples.h"
#include "support/test_run.h"

namespace peld {
namespace {

using test::AllAnswersUsed;
using test::kExampleReport;
using test::kExampleTable;
using test::ReadFile;
using test::RunScripted;
using test::ScratchDir;
using test::WriteFile;

// Keeps PELD_PRINTER pointing at a plain file for the test, and puts it back.
class OutputStepRun : public ::testing::Test {
protected:
    // dir_ is a member, so it exists before SetUp runs and the relative names used here and in the
    // tests fall inside it.
    void SetUp() override {
        const char* old = std::getenv("PELD_PRINTER");
        had_printer_ = old != nullptr;
        // Copied before setenv below, since the pointer from getenv may not hold once the variable
        // changes. The flag is kept apart because a variable set to nothing differs from one that
        // isn't set.
        if (old) old_printer_ = old;
        WriteFile("PRINTER.OUT", "");
        printer_path_ = (dir_.path() / "PRINTER.OUT").string();
        setenv("PELD_PRINTER", printer_path_.c_str(), 1);
    }
    void TearDown() override {
        if (had_printer_)
            setenv("PELD_PRINTER", old_printer_.c_str(), 1);
        else
            unsetenv("PELD_PRINTER");
    }
    ScratchDir dir_;
    std::string printer_path_;
    bool had_printer_ = false;
    std::string old_printer_;
};

TEST(OutputChoice, OnlyTheSingleLettersNFBChooseOtherThanThePrinter) {
    // The whole answer has to match, so NO, file and N with a trailing blank fall to the printer,
    // as does an empty answer.
    const std::pair<const char*, OutputChoice> cases[] = {
        {"n", OutputChoice::Neither},    {"N", OutputChoice::Neither},  {"f", OutputChoice::TextFile},
        {"F", OutputChoice::TextFile},   {"b", OutputChoice::Both},     {"B", OutputChoice::Both},
        {"P", OutputChoice::Printer},    {"p", OutputChoice::Printer},  {"", OutputChoice::Printer},
        {"X", OutputChoice::Printer},    {"NO", OutputChoice::Printer}, {"file", OutputChoice::Printer},
        {"BOTH", OutputChoice::Printer}, {"N ", OutputChoice::Printer},
    };
    for (auto [answer, choice] : cases) EXPECT_EQ(ParseOutputChoice(answer), choice) << '"' << answer << '"';
}

// A report written and read back into an empty table, answered N at the output
// choice: the new report file is the old one, byte for byte.
TEST_F(OutputStepRun, ReportCycleWithNeitherCopiesTheReport) {
    WriteFile("IN.RPT", kExampleReport);
    // The fifth answer goes to the output choice; in the tests below, an f, F or B there is
    // followed by one more answer, the text report's name.
    auto r = RunScripted({"OUT.RPT", "R", "IN.RPT", "N", "N", "N", "N"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(AllAnswersUsed(*r.state));
    EXPECT_EQ(ReadFile("OUT.RPT"), kExampleReport);
    EXPECT_EQ(ReadFile("PRINTER.OUT"), "");
    std::string screen = test::ScreenText(*r.state);
    EXPECT_NE(screen.find("If you wish to have a printout make sure your printer is ready"), std::string::npos);
    EXPECT_NE(screen.find("Do you want a <P>rintout,<F>ile,<B>oth, or <N>either (P,f,b,n)? N"), std::string::npos);
    EXPECT_EQ(screen.find("What filename for the TEXT report?)"), std::string::npos);
}

TEST_F(OutputStepRun, TextReportReplacesAnExistingFile) {
    WriteFile("IN.RPT", kExampleReport);
    // Old contents that must vanish: writing without truncating, or appending, would leave x's and
    // break the comparison.
    WriteFile("TABLE.TXT", std::string(1000, 'x'));
    auto r = RunScripted({"OUT.RPT", "R", "IN.RPT", "N", "f", "TABLE.TXT", "N", "N"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(AllAnswersUsed(*r.state));
    EXPECT_EQ(ReadFile("TABLE.TXT"), kExampleTable);
    EXPECT_EQ(ReadFile("PRINTER.OUT"), "");
    EXPECT_EQ(ReadFile("OUT.RPT"), kExampleReport);
    EXPECT_NE(test::ScreenText(*r.state).find("What filename for the TEXT report?)? TABLE.TXT"), std::string::npos);
}

TEST_F(OutputStepRun, BothWritesTheTextReportThenPrintsAndEmptyAnswerPrints) {
    WriteFile("IN.RPT", kExampleReport);
    auto r = RunScripted({"OUT.RPT", "R", "IN.RPT", "N", "B", "TABLE.TXT", "N", "N"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(ReadFile("TABLE.TXT"), kExampleTable);
    EXPECT_EQ(ReadFile("PRINTER.OUT"), kExampleTable);

    // Printer alone, by an empty answer; a second cycle prints again and the
    // report file holds both cycles.
    WriteFile("PRINTER.OUT", "");
    auto r2 = RunScripted({"OUT.RPT", "R", "IN.RPT", "N", "", "Y", "R", "IN.RPT", "N", "P", "N", "N"});
    EXPECT_EQ(r2.status, 0);
    EXPECT_TRUE(AllAnswersUsed(*r2.state));
    // The printer file is added to, and the table keeps its counts between cycles. Q1ABC's 85
    // minutes come twice, 170 in all, shown as 2 h 50; the totals' 135 give 270, or 4 h 30.
    EXPECT_EQ(ReadFile("PRINTER.OUT"),
              std::string(kExampleTable) +
                  " CALL   CONN   REJ'S   HRS    MNS    ST     SP     SB     FWD   KILLED    KT  \r\n"
                  "Q1ABC     6      0      2      50     4      0      8      24     2      0 \r\n"
                  "Q2XY      2      4      1      40     0      2      0      0      0      0 \r\n"
                  "TOTALS    8      4      4      30     4      2      8      24     2      0 \r\n");
    // Replaced rather than added to, unlike the printer file: one START block with the summed
    // counts.
    EXPECT_EQ(ReadFile("OUT.RPT"),
              "\"START\"\r\n"
              "\"Q1ABC\",6,0,2,50,4,0,8,24,2,0\r\n"
              "\"Q2XY\",2,4,1,40,0,2,0,0,0,0\r\n"
              "\"END\",8,4,4,30,4,2,8,24,2,0\r\n");
}

TEST_F(OutputStepRun, EmptyTextReportNameIs52AndTheReportFileIsNotWritten) {
    WriteFile("IN.RPT", kExampleReport);
    // The failure leaves no report file behind, yet the dialog goes on to take the last N and ends
    // with status 0.
    auto r = RunScripted({"OUT.RPT", "R", "IN.RPT", "N", "F", "", "N"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(AllAnswersUsed(*r.state));
    EXPECT_NE(test::ScreenText(*r.state).find(" BAD FILE NUMBER"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists("OUT.RPT"));
}

TEST_F(OutputStepRun, OutputStepTwiceLeavesTheTableAsItWas) {
    auto state = test::ScriptedState({"N", "N"});
    state->output_file_name = "OUT.RPT";
    // The minutes stand unfolded, 85 with 0 hours, and the report shows 1 h 25. If the step put
    // the hour into the table but left the 85 there, the second report would show 2 h 25.
    state->stations.stations.push_back(Station{"Q1ABC", {3, 0, 0, 85, 2, 0, 4, 12, 1, 0}});
    state->stations.stations.push_back(Station{"Q2XY", {1, 2, 0, 50, 0, 1, 0, 0, 0, 0}});
    state->stations.totals = {4, 2, 0, 135, 2, 1, 4, 12, 1, 0};
    RunOutputStep(state->console, state->stations, state->errors, state->output_file_name);
    EXPECT_EQ(ReadFile("OUT.RPT"), kExampleReport);
    RunOutputStep(state->console, state->stations, state->errors, state->output_file_name);
    EXPECT_EQ(ReadFile("OUT.RPT"), kExampleReport);
    EXPECT_EQ(state->console.screen.bells, 2);
}

}  // namespace
}  // namespace peld
