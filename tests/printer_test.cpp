#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <csignal>

#include <filesystem>

#include "app/run_state.h"
#include "console/signals.h"
#include "console/output_sink.h"
#include "console/printer.h"
#include "errors/failure.h"
#include "support/examples.h"
#include "support/test_run.h"

namespace peld {
namespace {

using test::kExampleReport;
using test::kExampleTable;
using test::AllAnswersUsed;
using test::ReadFile;
using test::RunScripted;
using test::ScratchDir;
using test::WriteFile;

// A scratch folder with a bin/ of fake spoolers; PATH and PELD_PRINTER are put
// back afterwards.
class PrinterDestination : public ::testing::Test {
protected:
    // Both variables are saved before either is changed. PELD_PRINTER is then cleared, so that a
    // value from the developer's own shell cannot take the place of the fake lp. The relative
    // names here and the dir_.path() in FakeSpooler mean the same folder, so the tests rely on
    // running inside the scratch folder.
    void SetUp() override {
        Save("PATH", had_path_, old_path_);
        Save("PELD_PRINTER", had_printer_, old_printer_);
        unsetenv("PELD_PRINTER");
        std::filesystem::create_directory("bin");
        WriteFile("IN.RPT", kExampleReport);
    }
    void TearDown() override {
        Restore("PATH", had_path_, old_path_);
        Restore("PELD_PRINTER", had_printer_, old_printer_);
    }
    // bin/lp with the given shell body, first on PATH.
    void FakeSpooler(const std::string& body) {
        // The #! line and the execute bits are both needed for the script to be started by name
        // from PATH.
        WriteFile("bin/lp", "#!/bin/sh\n" + body + "\n");
        ::chmod("bin/lp", 0755);
        // The old PATH stays behind bin, because the script bodies themselves need cat, grep and
        // touch.
        std::string path = (dir_.path() / "bin").string() + ":" + old_path_;
        setenv("PATH", path.c_str(), 1);
    }
    // An unset variable and an empty one both give an empty value, so had keeps them apart for
    // Restore. The text is copied because a later setenv may invalidate what getenv returned.
    static void Save(const char* name, bool& had, std::string& value) {
        const char* v = std::getenv(name);
        had = v != nullptr;
        value = v ? v : "";
    }
    static void Restore(const char* name, bool had, const std::string& value) {
        if (had) setenv(name, value.c_str(), 1);
        else unsetenv(name);
    }

    ScratchDir dir_;
    bool had_path_ = false, had_printer_ = false;
    std::string old_path_, old_printer_;
};

TEST_F(PrinterDestination, SpoolerOnPathGetsTheTableByteForByte) {
    // The first file is overwritten by each job and the second is appended to, so a table split
    // over two jobs would show as two lines in jobs.out. The echo runs only after cat has met the
    // end of its input.
    FakeSpooler("cat > spool.out; echo job >> jobs.out");
    auto r = RunScripted({"OUT.RPT", "R", "IN.RPT", "N", "P", "N", "N"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(AllAnswersUsed(*r.state));
    EXPECT_EQ(ReadFile("spool.out"), kExampleTable);
    EXPECT_EQ(ReadFile("jobs.out"), "job\n");  // one job, closed when the table ended
    EXPECT_EQ(ReadFile("OUT.RPT"), kExampleReport);
}

// The program ignores SIGPIPE for itself; the spooler must not inherit that.
TEST_F(PrinterDestination, SpoolerStartsWithSigpipeAtItsDefault) {
    if (!std::filesystem::exists("/proc/self/status")) GTEST_SKIP() << "no /proc";
    // $$ is the shell's own process number, so the mask is the one the spooler started with. The
    // cat then drains the table, so that the job itself succeeds.
    FakeSpooler("grep SigIgn /proc/$$/status > ignored.out; cat > /dev/null");
    auto r = RunScripted({"OUT.RPT", "R", "IN.RPT", "N", "P", "N", "N"});
    EXPECT_EQ(r.status, 0);
    std::string line = ReadFile("ignored.out");
    // An assertion, because substr and stoull below would throw on an empty or different text.
    ASSERT_EQ(line.rfind("SigIgn:", 0), 0u) << line;
    // Seven characters are the label; stoull skips the tab after it and reads the mask as
    // hexadecimal. Signal n is bit n - 1, so SIGPIPE is 0x1000.
    unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
    EXPECT_EQ(mask & (1ull << (13 - 1)), 0u) << line;  // SIGPIPE is signal 13
}

TEST_F(PrinterDestination, CommandDestinationRunsThroughTheShell) {
    setenv("PELD_PRINTER", "|cat > piped.out", 1);
    auto r = RunScripted({"OUT.RPT", "R", "IN.RPT", "N", "P", "N", "N"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(ReadFile("piped.out"), kExampleTable);
}

// A spooler that fails is a printer that is not ready: its lines, then the
// output choice again; the printer chosen again gets the whole table.
TEST_F(PrinterDestination, FailingSpoolerIs24AndTheChoiceComesAgain) {
    // The first job reads all its input and then exits with 1, so only its exit status tells of
    // the failure. It leaves failed.once behind, by which the second job knows to keep the table.
    FakeSpooler("if [ -e failed.once ]; then cat > spool.out; else touch failed.once; cat > /dev/null; exit 1; fi");
    auto r = RunScripted({"OUT.RPT", "R", "IN.RPT", "N", "P", "P", "N", "N"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(AllAnswersUsed(*r.state));
    EXPECT_EQ(ReadFile("spool.out"), kExampleTable);
    EXPECT_EQ(ReadFile("OUT.RPT"), kExampleReport);
    std::string screen = test::ScreenText(*r.state);
    // The two texts are searched for as one string, which proves that the choice follows the
    // message directly.
    EXPECT_NE(screen.find(" LPT1: OUT OF PAPER OR NOT TURNED ON\nIf you wish to have a printout"), std::string::npos)
        << screen;
    EXPECT_EQ(screen.find("AN ERROR HAS OCCURRED"), std::string::npos);
    EXPECT_EQ(r.state->errors.device_name, "LPT1");
    EXPECT_EQ(r.state->errors.failure_number, 0);
}

TEST_F(PrinterDestination, SpoolerThatStopsReadingIs24Too) {
    // This spooler reads nothing and fails on every start, so the choice that comes again is
    // answered with N instead of a second P.
    FakeSpooler("exit 3");
    auto r = RunScripted({"OUT.RPT", "R", "IN.RPT", "N", "P", "N", "N", "N"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(AllAnswersUsed(*r.state));
    EXPECT_NE(test::ScreenText(*r.state).find(" LPT1: OUT OF PAPER OR NOT TURNED ON"), std::string::npos);
    EXPECT_EQ(ReadFile("OUT.RPT"), kExampleReport);
}

// A printer that takes nothing blocks the write; Ctrl-C still ends the program
// there, with "*Break*" and status 0.
void NoteBreakOnAlarm(int) { NoteBreak(); }

TEST_F(PrinterDestination, CtrlCEndsAWriteThatThePrinterHoldsUp) {
    // With exec, sleep takes the shell's place, so no separate child is left holding the pipe when
    // the shell's process is killed.
    setenv("PELD_PRINTER", "|exec sleep 5", 1);
    auto state = test::ScriptedState({});
    struct sigaction sa {}, old {};
    sa.sa_handler = NoteBreakOnAlarm;  // as the SIGINT handler does, no restart
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGALRM, &sa, &old);
    // The interval comes first in itimerval: the first alarm is after 200 ms, the next ones every
    // 100 ms. One alarm could land just before the write blocks and interrupt nothing, so they
    // repeat.
    itimerval every{{0, 100000}, {0, 200000}}, off{};
    ::setitimer(ITIMER_REAL, &every, nullptr);
    OutputSink printer = PrinterSink(state->console.printer, state->console.screen);
    const std::string line(79, 'x');
    // Three outcomes stay distinct: -1 if nothing was thrown, 1000 and more for a Failure, and the
    // program's own status for ProgramEnd.
    int status = -1;
    try {
        // At 79 characters a line this is some 7.9 million bytes, far more than a pipe normally
        // holds, so the write must block. The bound still ends the loop if it does not.
        for (int i = 0; i < 100000; ++i) {
            WriteText(printer, line);
            EndLine(printer);
        }
    } catch (const ProgramEnd& end) {
        status = end.status;
    } catch (const Failure& f) {
        status = 1000 + f.number;
    }
    ::setitimer(ITIMER_REAL, &off, nullptr);
    ::sigaction(SIGALRM, &old, nullptr);
    // Comes after the timer is off, so that no further alarm can note a break behind it.
    TakeBreak();
    // The test for a positive number matters: kill with 0 or -1 would signal a whole group of
    // processes, the test itself included.
    if (state->console.printer.pid > 0) ::kill(state->console.printer.pid, SIGKILL);
    PrinterShutdown(state->console.printer);
    EXPECT_EQ(status, 0);
    EXPECT_NE(test::ScreenText(*state).find("*Break*"), std::string::npos);
}

TEST_F(PrinterDestination, MissingDestinationIs68) {
    const char* const destinations[] = {"", "/nonexistent/dir/lp0", "|no-such-spooler-command-here"};
    for (const char* dest : destinations) {
        // No fake spooler was written in this test, so bin is empty, and without the old PATH
        // nothing else can be found by name.
        setenv("PATH", (dir_.path() / "bin").c_str(), 1);  // no lp anywhere
        setenv("PELD_PRINTER", dest, 1);
        // Each round must start without the file, or the last check would see what an earlier
        // round left.
        std::filesystem::remove("OUT.RPT");
        auto r = RunScripted({"OUT.RPT", "R", "IN.RPT", "N", "P", "N"});
        EXPECT_EQ(r.status, 0) << dest;
        EXPECT_TRUE(AllAnswersUsed(*r.state)) << dest;
        std::string screen = test::ScreenText(*r.state);
        EXPECT_NE(screen.find(" DEVICE UNAVAILABLE\n 68           LPT1"), std::string::npos) << dest << "\n" << screen;
        EXPECT_FALSE(std::filesystem::exists("OUT.RPT")) << dest;  // the output step was abandoned
    }
}

TEST_F(PrinterDestination, FullDeviceIs27) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    // This device opens normally and refuses every write as if the disk were full, so the failure
    // comes from writing and is 27, not the 68 of a destination that cannot be opened.
    setenv("PELD_PRINTER", "/dev/full", 1);
    auto r = RunScripted({"OUT.RPT", "R", "IN.RPT", "N", "P", "N"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(AllAnswersUsed(*r.state));
    std::string screen = test::ScreenText(*r.state);
    EXPECT_NE(screen.find(" PRINTER NOT AVAILABLE\n 27           LPT1"), std::string::npos) << screen;
    EXPECT_FALSE(std::filesystem::exists("OUT.RPT"));  // the output step was abandoned
}

TEST_F(PrinterDestination, PrinterEndsLinesItselfAfterEightyCharacters) {
    WriteFile("PRN.OUT", "");
    setenv("PELD_PRINTER", "PRN.OUT", 1);
    auto state = test::ScriptedState({});
    OutputSink printer = PrinterSink(state->console.printer, state->console.screen);
    WriteText(printer, std::string(72, 'a'));
    WriteText(printer, "12345678");  // fits exactly, then the printer ends the line
    EndLine(printer);                // an empty printed line
    WriteText(printer, std::string(75, 'b'));
    WriteText(printer, "123456");    // does not fit: moved to the next line first
    EndLine(printer);
    PrinterEndTable(state->console.printer, state->console.screen);
    PrinterShutdown(state->console.printer);
    // 72 + 8 fills the 80 columns, so the printer's own line end and the one from EndLine give two
    // in a row. 75 + 6 is 81, so the second text moves down whole and is not split at the margin.
    EXPECT_EQ(ReadFile("PRN.OUT"), std::string(72, 'a') + "12345678\r\n\r\n" + std::string(75, 'b') + "\r\n123456\r\n");
}

}  // namespace
}  // namespace peld
