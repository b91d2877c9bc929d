#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <sstream>

#include <filesystem>

#include "console/console_sinks.h"
#include "console/printer.h"
#include "errors/failure.h"
#include "os/signals.h"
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

// A scratch folder with a bin/ of fake spoolers; PATH and PELD_PRINTER are put
// back afterwards.
class PrinterDestination : public ::testing::Test {
protected:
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
        WriteFile("bin/lp", "#!/bin/sh\n" + body + "\n");
        ::chmod("bin/lp", 0755);
        std::string path = (dir_.path() / "bin").string() + ":" + old_path_;
        setenv("PATH", path.c_str(), 1);
    }
    static void Save(const char* name, bool& had, std::string& value) {
        const char* v = std::getenv(name);
        had = v != nullptr;
        value = v ? v : "";
    }
    static void Restore(const char* name, bool had, const std::string& value) {
        if (had)
            setenv(name, value.c_str(), 1);
        else
            unsetenv(name);
    }

    ScratchDir dir_;
    bool had_path_ = false, had_printer_ = false;
    std::string old_path_, old_printer_;
};

TEST_F(PrinterDestination, SpoolerOnPathGetsTheTableByteForByte) {
    FakeSpooler("cat > spool.out; echo \"job of $# arguments\" >> jobs.out");
    auto r = RunScripted({"OUT.RPT", "R", "IN.RPT", "N", "P", "N", "N"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(AllAnswersUsed(*r.state));
    EXPECT_EQ(ReadFile("spool.out"), kExampleTable);
    // One job, closed when the table ended, and left unnamed: lp alone.
    EXPECT_EQ(ReadFile("jobs.out"), "job of 0 arguments\n");
    EXPECT_EQ(ReadFile("OUT.RPT"), kExampleReport);
}

// A command that names its job gives lp the name; a command or a device has
// none to take.
TEST_F(PrinterDestination, ANamedJobIsNamedForTheSpoolerAlone) {
    const std::string record = "echo \"$#|$1|$2\" > args.out; cat > spool.out";
    FakeSpooler(record);
    for (const std::string& dest : {std::string(), "|" + record}) {
        std::filesystem::remove("args.out");
        Printer printer;
        printer.destination = dest;
        printer.job_title = "-VORN 2026 \xe2\x80\x93 Dec";
        PrinterWritePaper(printer, "Q1ABC\r\n\fQ2XY\r\n");
        PrinterEndTable(printer);
        PrinterShutdown(printer);
        EXPECT_EQ(ReadFile("spool.out"), "Q1ABC\r\n\fQ2XY\r\n") << dest;  // the paper as it is
        EXPECT_EQ(ReadFile("args.out"), dest.empty() ? "2|-t|-VORN 2026 \xe2\x80\x93 Dec\n" : "0||\n") << dest;
    }
}

TEST(PrinterWords, LpWithoutADefaultQueue) {
    const struct {
        const char* said;
        bool no_queue;
    } cases[] = {
        {"lp: Error - No default destination.", true},
        {"lp: error - no default destination available.", true},
        {"lp: The printer or class does not exist.", false},
        {"", false},
        {"request id is Q-1 (1 file(s))\nlp: Error - No default destination.", false},  // the first line only
    };
    for (const auto& c : cases) EXPECT_EQ(SaidNoDefaultQueue(c.said), c.no_queue) << c.said;
}

// The program ignores SIGPIPE for itself; the spooler must not inherit that.
TEST_F(PrinterDestination, SpoolerStartsWithSigpipeAtItsDefault) {
    if (!std::filesystem::exists("/proc/self/status")) GTEST_SKIP() << "no /proc";
    FakeSpooler("grep SigIgn /proc/$$/status > ignored.out; cat > /dev/null");
    auto r = RunScripted({"OUT.RPT", "R", "IN.RPT", "N", "P", "N", "N"});
    EXPECT_EQ(r.status, 0);
    std::string line = ReadFile("ignored.out");
    ASSERT_EQ(line.rfind("SigIgn:", 0), 0u) << line;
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
    FakeSpooler("if [ -e failed.once ]; then cat > spool.out; else touch failed.once; cat > /dev/null; exit 1; fi");
    auto r = RunScripted({"OUT.RPT", "R", "IN.RPT", "N", "P", "P", "N", "N"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(AllAnswersUsed(*r.state));
    EXPECT_EQ(ReadFile("spool.out"), kExampleTable);
    EXPECT_EQ(ReadFile("OUT.RPT"), kExampleReport);
    std::string screen = test::ScreenText(*r.state);
    EXPECT_NE(screen.find(" LPT1: OUT OF PAPER OR NOT TURNED ON\nIf you wish to have a printout"), std::string::npos)
        << screen;
    EXPECT_EQ(screen.find("AN ERROR HAS OCCURRED"), std::string::npos);
    EXPECT_EQ(r.state->errors.device_name, "LPT1");
    EXPECT_EQ(r.state->errors.failure_number, 0);
}

TEST_F(PrinterDestination, SpoolerThatStopsReadingIs24Too) {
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

// Ctrl-C as a signal, for as long as the object lives: SIGALRM notes a break
// as the SIGINT handler does (no restart), first after `first_us`, then every
// `every_us` (0: once).
class BreakByAlarm {
public:
    BreakByAlarm(long first_us, long every_us) {
        struct sigaction sa {};
        sa.sa_handler = NoteBreakOnAlarm;
        sigemptyset(&sa.sa_mask);
        ::sigaction(SIGALRM, &sa, &old_);
        itimerval timer{{0, every_us}, {0, first_us}};
        ::setitimer(ITIMER_REAL, &timer, nullptr);
    }
    ~BreakByAlarm() {
        itimerval off{};
        ::setitimer(ITIMER_REAL, &off, nullptr);
        ::sigaction(SIGALRM, &old_, nullptr);
    }
    BreakByAlarm(const BreakByAlarm&) = delete;
    BreakByAlarm& operator=(const BreakByAlarm&) = delete;

private:
    struct sigaction old_ {};
};

TEST_F(PrinterDestination, CtrlCEndsAWriteThatThePrinterHoldsUp) {
    setenv("PELD_PRINTER", "|exec sleep 5", 1);
    auto state = test::ScriptedState({});
    PrinterSink printer(state->console.printer, state->console.screen);
    const std::string line(79, 'x');
    int status = -1;
    {
        BreakByAlarm ctrl_c(200000, 100000);
        try {
            for (int i = 0; i < 100000; ++i) {
                WriteText(printer, line);
                EndLine(printer);
            }
        } catch (const ProgramEnd& end) {
            status = end.status;
        } catch (const Failure& f) {
            status = 1000 + f.number;
        }
    }
    TakeBreak();
    if (state->console.printer.job.pid > 0) ::kill(state->console.printer.job.pid, SIGKILL);
    PrinterShutdown(state->console.printer, state->console.screen);
    EXPECT_EQ(status, 0);
    EXPECT_NE(test::ScreenText(*state).find("*Break*"), std::string::npos);
}

// A command that shows no run prints without a screen: the same Ctrl-C ends
// it, and the messages wait in the printer for the command to show.
TEST_F(PrinterDestination, WithoutAScreenCtrlCEndsTheProgramAndMessagesWait) {
    Printer lpt1;
    lpt1.destination = "|echo queued >&2; exec sleep 5";
    int status = -1;
    {
        PrinterSink printer(lpt1);
        BreakByAlarm ctrl_c(200000, 100000);
        try {
            for (int i = 0; i < 100000; ++i) {
                WriteText(printer, std::string(79, 'x'));
                EndLine(printer);
            }
        } catch (const ProgramEnd& end) {
            status = end.status;
        }
    }
    TakeBreak();
    if (lpt1.job.pid > 0) ::kill(lpt1.job.pid, SIGKILL);
    PrinterShutdown(lpt1);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(lpt1.messages, "queued\n");
}

TEST_F(PrinterDestination, MissingDestinationIs68) {
    const char* const destinations[] = {"", "/nonexistent/dir/lp0", "|no-such-spooler-command-here"};
    for (const char* dest : destinations) {
        setenv("PATH", (dir_.path() / "bin").c_str(), 1);  // no lp anywhere
        setenv("PELD_PRINTER", dest, 1);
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
    PrinterSink printer(state->console.printer, state->console.screen);
    WriteText(printer, std::string(72, 'a'));
    WriteText(printer, "12345678");  // fits exactly, then the printer ends the line
    EndLine(printer);                // an empty printed line
    WriteText(printer, std::string(75, 'b'));
    WriteText(printer, "123456");  // does not fit: moved to the next line first
    EndLine(printer);
    PrinterEndTable(state->console.printer, state->console.screen);
    PrinterShutdown(state->console.printer, state->console.screen);
    EXPECT_EQ(ReadFile("PRN.OUT"), std::string(72, 'a') + "12345678\r\n\r\n" + std::string(75, 'b') + "\r\n123456\r\n");
}

// Every failure to start or open the destination is 68: missing, a folder, no
// permission, a command that cannot run.
TEST_F(PrinterDestination, EveryDestinationThatCannotBeStartedIs68) {
    std::filesystem::create_directory("FOLDER");
    WriteFile("NOREAD.PRN", "");
    ::chmod("NOREAD.PRN", 0444);
    WriteFile("NOTEXEC", "#!/bin/sh\ncat > /dev/null\n");
    ::chmod("NOTEXEC", 0644);
    struct Case {
        const char* dest;  // nullptr: PELD_PRINTER unset, the spooler on PATH
        ::mode_t spooler;  // bin/lp's mode, 0: none
        bool unprivileged = false;
    };
    const Case cases[] = {
        {"FOLDER", 0},
        {"NOREAD.PRN", 0, true},
        {"/nonexistent/dir/lp0", 0},
        {"/dev/null/lp0", 0},
        {"|no-such-spooler-command-here", 0},
        {"|./FOLDER", 0},
        {"|./NOTEXEC", 0},
        {nullptr, 0},
        {nullptr, 0644},
    };
    for (const Case& c : cases) {
        std::string label = c.dest ? c.dest : (c.spooler ? "lp not executable" : "no lp");
        if (c.dest)
            setenv("PELD_PRINTER", c.dest, 1);
        else
            unsetenv("PELD_PRINTER");
        std::filesystem::remove("bin/lp");
        if (c.spooler) {
            WriteFile("bin/lp", "#!/bin/sh\ncat > /dev/null\n");
            ::chmod("bin/lp", c.spooler);
        }
        setenv("PATH", (dir_.path() / "bin").c_str(), 1);
        // root may write any file: the open is made as nobody
        bool as_nobody = c.unprivileged && ::geteuid() == 0;
        if (as_nobody && ::seteuid(65534) != 0) {
            ADD_FAILURE() << "seteuid failed";
            continue;
        }
        auto state = test::ScriptedState({});
        int number = 0;
        std::string device;
        try {
            PrinterWrite(state->console.printer, state->console.screen, "x");
            PrinterLineEnd(state->console.printer, state->console.screen);
            PrinterEndTable(state->console.printer, state->console.screen);
        } catch (const Failure& f) {
            number = f.number;
            device = f.device;
        }
        if (as_nobody) {
            ASSERT_EQ(::seteuid(0), 0);
        }
        EXPECT_EQ(number, 68) << label;
        EXPECT_EQ(device, "LPT1") << label;
        EXPECT_EQ(state->console.printer.fd, -1) << label;
        EXPECT_EQ(state->console.printer.job.pid, -1) << label;
        PrinterShutdown(state->console.printer, state->console.screen);
    }
}

// The signals this program ignores for itself (a spooler that goes away, a
// file size limit) are at their defaults in the spooler, and the spooler
// leads a process group of its own.
TEST_F(PrinterDestination, SpoolerStartsWithItsOwnSignalsAndProcessGroup) {
    if (!std::filesystem::exists("/proc/self/status")) GTEST_SKIP() << "no /proc";
    struct sigaction ignore {
    }, old_pipe{}, old_fsize{};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &old_pipe);
    ::sigaction(SIGXFSZ, &ignore, &old_fsize);
    FakeSpooler(
        "grep SigIgn /proc/$$/status > ignored.out; echo $$ $(cut -d' ' -f5 /proc/$$/stat) > group.out; "
        "cat > /dev/null");
    auto r = RunScripted({"OUT.RPT", "R", "IN.RPT", "N", "P", "N", "N"});
    ::sigaction(SIGPIPE, &old_pipe, nullptr);
    ::sigaction(SIGXFSZ, &old_fsize, nullptr);
    EXPECT_EQ(r.status, 0);
    std::string line = ReadFile("ignored.out");
    ASSERT_EQ(line.rfind("SigIgn:", 0), 0u) << line;
    unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
    EXPECT_EQ(mask & (1ull << (SIGPIPE - 1)), 0u) << line;
    EXPECT_EQ(mask & (1ull << (SIGXFSZ - 1)), 0u) << line;
    std::istringstream group(ReadFile("group.out"));
    long pid = 0, pgid = -1;
    group >> pid >> pgid;
    EXPECT_EQ(pid, pgid);
}

// A process that has ended: gone, or a zombie nobody has reaped yet (its
// parent, the print command, was killed).
bool Ended(long pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    if (!stat) return true;
    std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::size_t close = all.rfind(')');
    return close != std::string::npos && close + 2 < all.size() && all[close + 2] == 'Z';
}

long PidIn(const char* file) {
    for (int i = 0; i < 200 && !std::filesystem::exists(file); ++i) ::usleep(10000);
    long pid = 0;
    std::istringstream(ReadFile(file)) >> pid;
    return pid;
}

// Ctrl-C (a SIGALRM standing in for SIGINT) while the program waits for a
// command that never ends, and takes no notice of Ctrl-C or of a request to
// end: the command and what it started are killed and reaped, and the program
// ends with "*Break*" and status 0.
TEST_F(PrinterDestination, CtrlCEndsTheWaitForACommandThatNeverEnds) {
    setenv("PELD_PRINTER", "|trap '' INT TERM; cat > /dev/null; sleep 300 & echo $! > sleep.pid; wait", 1);
    auto state = test::ScriptedState({});
    PrinterWrite(state->console.printer, state->console.screen, "table");
    PrinterLineEnd(state->console.printer, state->console.screen);
    const pid_t command = state->console.printer.job.pid;
    ASSERT_GT(command, 0);
    int status = -1;
    {
        BreakByAlarm ctrl_c(300000, 0);
        try {
            PrinterEndTable(state->console.printer, state->console.screen);
        } catch (const ProgramEnd& end) {
            status = end.status;
        } catch (const Failure& f) {
            status = 1000 + f.number;
        }
    }
    EXPECT_EQ(status, 0);
    EXPECT_NE(test::ScreenText(*state).find("*Break*"), std::string::npos);
    EXPECT_EQ(state->console.printer.job.pid, -1);
    int ignored = 0;
    EXPECT_EQ(::waitpid(command, &ignored, WNOHANG), -1);  // reaped already
    EXPECT_EQ(errno, ECHILD);
    long sleeper = PidIn("sleep.pid");
    ASSERT_GT(sleeper, 0);
    for (int i = 0; i < 200 && !Ended(sleeper); ++i) ::usleep(10000);
    EXPECT_TRUE(Ended(sleeper)) << "the command's own child was left running";
    PrinterShutdown(state->console.printer, state->console.screen);
}

// Closing down (where nothing may be thrown) while a job is open: Ctrl-C
// there kills the job too, and the break is left for the next question.
TEST_F(PrinterDestination, CtrlCWhileClosingDownKillsTheJob) {
    setenv("PELD_PRINTER", "|trap '' INT; exec sleep 300", 1);
    auto state = test::ScriptedState({});
    PrinterWrite(state->console.printer, state->console.screen, "table");
    PrinterLineEnd(state->console.printer, state->console.screen);
    const pid_t command = state->console.printer.job.pid;
    ASSERT_GT(command, 0);
    {
        BreakByAlarm ctrl_c(300000, 0);
        PrinterShutdown(state->console.printer, state->console.screen);
    }
    EXPECT_EQ(state->console.printer.job.pid, -1);
    int ignored = 0;
    EXPECT_EQ(::waitpid(command, &ignored, WNOHANG), -1);
    EXPECT_TRUE(TakeBreak());
}

// What the spooler writes to its standard error is kept, whether it fails or
// not, and shown once.
TEST_F(PrinterDestination, SpoolerMessagesAreKeptAndShownOnce) {
    FakeSpooler(
        "if [ -e failed.once ]; then echo 'request id is Q-1 (1 file(s))' >&2; cat > spool.out; "
        "else touch failed.once; echo 'lp: Error - No default destination' >&2; cat > /dev/null; exit 1; fi");
    auto r = RunScripted({"OUT.RPT", "R", "IN.RPT", "N", "P", "P", "N", "N"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(AllAnswersUsed(*r.state));
    EXPECT_EQ(ReadFile("spool.out"), kExampleTable);
    EXPECT_NE(test::ScreenText(*r.state).find(" LPT1: OUT OF PAPER OR NOT TURNED ON"), std::string::npos);
    EXPECT_EQ(r.state->console.printer.messages, "lp: Error - No default destination\nrequest id is Q-1 (1 file(s))\n");
    EXPECT_FALSE(r.state->console.printer.messages_cut);
    EXPECT_EQ(test::ScreenText(*r.state).find("lp: Error"), std::string::npos);  // never on the screen
    ::testing::internal::CaptureStderr();
    ShowPrinterMessages(r.state->console.printer);
    ShowPrinterMessages(r.state->console.printer);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "lp: Error - No default destination\nrequest id is Q-1 (1 file(s))\n");
}

// A spooler that writes a great deal to its standard error is not held up by
// it; the first 4 KB are kept, and the rest is said to be left out.
TEST_F(PrinterDestination, SpoolerMessagesAreBounded) {
    FakeSpooler(
        "i=0; while [ $i -lt 2000 ]; do echo \"warning $i: something the spooler says\" >&2; "
        "i=$((i + 1)); done; printf 'no line end' >&2; cat > spool.out");
    auto r = RunScripted({"OUT.RPT", "R", "IN.RPT", "N", "P", "N", "N"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(ReadFile("spool.out"), kExampleTable);
    ASSERT_EQ(r.state->console.printer.messages.size(), kMaxPrinterMessages);
    EXPECT_EQ(r.state->console.printer.messages.rfind("warning 0: something the spooler says\n", 0), 0u);
    EXPECT_TRUE(r.state->console.printer.messages_cut);
    const std::string kept = r.state->console.printer.messages;
    ::testing::internal::CaptureStderr();
    ShowPrinterMessages(r.state->console.printer);
    std::string shown = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(shown.substr(0, kept.size()), kept);
    const std::string note = "\npeld: more of what the print command wrote was left out\n";
    ASSERT_GT(shown.size(), note.size());
    EXPECT_EQ(shown.substr(shown.size() - note.size()), note);
    EXPECT_TRUE(r.state->console.printer.messages.empty());
}

}  // namespace
}  // namespace peld
