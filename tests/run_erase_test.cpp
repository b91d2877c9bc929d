// The erase step at the end of a run: its warning and question, the answers,
// which files go, and its failures.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "dialog/questions.h"
#include "errors/failure.h"
#include "run/run_state.h"
#include "support/failure_of.h"
#include "support/test_run.h"

namespace peld {
namespace {

namespace fs = std::filesystem;
using test::Row;
using test::ScratchDir;
using test::ScriptedState;
using test::WriteFile;

// A folder after a log run: temp logs, the log, the report, a folder, a link
// and the program itself.
void MakeRunFolder() {
    WriteFile("K1ABC", "temp\r\n");
    WriteFile("W2XYZ-5", "temp\r\n");
    WriteFile("SAMPLE.LOG", "log\r\n");
    WriteFile("REPORT.OUT", "report\r\n");
    WriteFile("N0CALL.", "dot at the end\r\n");
    WriteFile("TARGET.TXT", "linked\r\n");
    fs::create_directory("SUBDIR");
    fs::create_symlink("TARGET.TXT", "LINK");
    WriteFile("peld", "the program\n");
}

// Failure number of the erase, 0 when it succeeded.
int Erase(RunState& state) {
    return test::FailureOf([&] {
        EraseTempLogs(state.console.screen, state.console.keyboard, state.console.files, state.console.printer,
                      state.own_executable);
    });
}

TEST(RunFlowErase, WarningAndQuestion) {
    ScratchDir dir;
    auto state = ScriptedState({"N"});
    EXPECT_EQ(Erase(*state), 0);
    EXPECT_EQ(RowText(state->console.screen, 1).substr(0, 74),
              " WARNING -  the next step will erase ALL files in this SUB-directory with ");
    EXPECT_EQ(RowText(state->console.screen, 2).substr(0, 74),
              "            no filename EXTENSION. Failure to erase temp logs will make   ");
    EXPECT_EQ(Row(*state, 3), "            the next report processed inaccurate.");
    EXPECT_EQ(Row(*state, 4), " DO YOU WANT TO ERASE TEMP LOGS (ERASE *. ) Y/n ? N");
}

TEST(RunFlowErase, EachAnswer) {
    const std::pair<const char*, bool> cases[] = {
        {"N", false}, {"n", false}, {" n ", false}, {"", true}, {"Y", true}, {"no", true}, {"x", true},
    };
    for (const auto& [answer, erases] : cases) {
        ScratchDir dir;
        MakeRunFolder();
        auto state = ScriptedState({answer});
        state->own_executable = (dir.path() / "peld").string();
        EXPECT_EQ(Erase(*state), 0) << answer;
        EXPECT_EQ(fs::exists("K1ABC"), !erases) << "answer [" << answer << "]";
        EXPECT_EQ(fs::exists("W2XYZ-5"), !erases) << "answer [" << answer << "]";
        // Never touched: names with a dot, folders, links, the program itself.
        for (const char* kept : {"SAMPLE.LOG", "REPORT.OUT", "N0CALL.", "TARGET.TXT", "SUBDIR", "peld"})
            EXPECT_TRUE(fs::exists(kept)) << kept << ", answer [" << answer << "]";
        EXPECT_TRUE(fs::is_symlink("LINK")) << answer;
    }
}

// The operator's files keep their names without an extension: the log read,
// the report file read in a merge and written at each output step, and the
// text report are kept; the temp logs go.
TEST(RunFlowErase, FilesTheRunReadOrWroteAreKept) {
    ScratchDir dir;
    const std::string log =
        "Mon Dec 20 10:00:09 2026 BBS  Q1ABC     connected on port 1 ......\r\n"
        "Mon Dec 20 10:05:09 2026 BYE  Q1ABC     disconnected ...........\r\n"
        "Mon Dec 20 11:00:09 2026 BBS  W2XYZ     connected on port 1 ......\r\n";
    WriteFile("vornlog", log);
    WriteFile("november", "\"START\"\r\n\"Q9OLD\",1,0,0,5,0,0,0,0,0,0\r\n\"END\",1,0,0,5,0,0,0,0,0,0\r\n");
    WriteFile("december", "last year's\r\n");
    WriteFile("table", "last year's\r\n");
    WriteFile("LEFTOVER", "a temp log of an earlier run\r\n");
    auto run =
        test::RunScripted({"december", "L", "vornlog", "N", "F", "table", "Y", "R", "november", "N", "N", "N", ""});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(test::AllAnswersUsed(*run.state)) << "every answer used";
    for (const char* kept : {"vornlog", "november", "december", "table"}) EXPECT_TRUE(fs::exists(kept)) << kept;
    for (const char* gone : {"Q1ABC", "W2XYZ", "LEFTOVER"}) EXPECT_FALSE(fs::exists(gone)) << gone;
    EXPECT_EQ(test::ReadFile("vornlog"), log);
    EXPECT_NE(test::ReadFile("december").find("\"Q9OLD\""), std::string::npos);
    EXPECT_NE(test::ReadFile("table").find("Q1ABC"), std::string::npos);
}

// PELD_PRINTER naming a file without an extension in the folder: the printed
// table is the operator's, and the erase step keeps it with the temp logs gone.
TEST(RunFlowErase, ThePrinterFileIsKept) {
    ScratchDir dir;
    WriteFile("vornlog",
              "Mon Dec 20 10:00:09 2026 BBS  Q1ABC     connected on port 1 ......\r\n"
              "Mon Dec 20 10:05:09 2026 BYE  Q1ABC     disconnected ...........\r\n");
    WriteFile("printer", "");
    const char* old = std::getenv("PELD_PRINTER");
    const std::string saved = old != nullptr ? old : "";
    ::setenv("PELD_PRINTER", "printer", 1);
    auto run = test::RunScripted({"december", "L", "vornlog", "N", "P", "N", ""});
    if (old != nullptr)
        ::setenv("PELD_PRINTER", saved.c_str(), 1);
    else
        ::unsetenv("PELD_PRINTER");
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(test::AllAnswersUsed(*run.state)) << test::ScreenText(*run.state);
    EXPECT_FALSE(fs::exists("Q1ABC"));
    ASSERT_TRUE(fs::exists("printer"));
    EXPECT_NE(test::ReadFile("printer").find("Q1ABC"), std::string::npos);
}

TEST(RunFlowErase, NothingToEraseIsFailure53) {
    ScratchDir dir;
    WriteFile("REPORT.OUT", "report\r\n");
    fs::create_directory("SUBDIR");
    auto state = ScriptedState({""});
    EXPECT_EQ(Erase(*state), 53);
}

TEST(RunFlowErase, ReadOnlyFileIsFailure75AndStays) {
    ScratchDir dir;
    WriteFile("K1ABC", "temp\r\n");
    ::chmod("K1ABC", 0444);
    auto state = ScriptedState({"Y"});
    EXPECT_EQ(Erase(*state), 75);
    EXPECT_TRUE(fs::exists("K1ABC"));
}

TEST(RunFlowErase, FileOpenOnAChannelIsFailure55) {
    ScratchDir dir;
    WriteFile("K1ABC", "temp\r\n");
    auto state = ScriptedState({"Y"});
    OpenChannel(state->console.files, kTempLogChannel, "K1ABC", ChannelMode::Append);
    EXPECT_EQ(Erase(*state), 55);
    EXPECT_TRUE(fs::exists("K1ABC"));
    CloseAllChannels(state->console.files);
}

}  // namespace
}  // namespace peld
