// peld table: the output step's summary table of merged report files, to
// standard output, a file or the printer, with any number of stations.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "console/printer.h"
#include "support/test_run.h"
#include "table/table_command.h"

namespace peld {
namespace {

using test::ReadFile;
using test::RunScripted;
using test::ScratchDir;
using test::WriteFile;

// Values beyond seven digits and with fractions, minutes to fold, and a
// callsign long enough to push its row onto a continuation line.
const char* kA =
    "\"START\"\r\n\"Q1ABC\",16777215,0,4,50.8,2,0,4,12,1,0\r\n\"Q2XY\",1,2,0,0.3,0,1,0,0,0,0\r\n"
    "\"A VERY LONG CALLSIGN\",1,0,0,45,0,0,0,0,0,0\r\n\"END\",16777217,2,4,96.1,2,1,4,12,1,0\r\n";
// Merged with kA, Q1ABC has 50.8 + 30.7 = 81.5 minutes, so an hour must be carried that neither
// file shows alone. Its connects add up to 33554432, and 16777217 is a whole number that a
// single-precision float cannot hold. Q3ZZ occurs in this file alone, and its .5 has no leading
// zero.
const char* kB =
    "\"START\"\r\n\"Q1ABC\",16777217,0,1,30.7,1,1,1,1,1,1\r\n\"Q3ZZ\",1,0,0,.5,0,0,0,0,0,0\r\n"
    "\"END\",16777218,0,1,31.2,1,1,1,1,1,1\r\n";

// The environment variable for one test, put back afterwards.
class SavedEnv {
public:
    // The value is copied because a later setenv may invalidate the pointer that getenv returned.
    // had_ keeps an unset variable apart from one set to an empty text.
    explicit SavedEnv(const char* name) : name_(name) {
        const char* v = std::getenv(name);
        had_ = v != nullptr;
        value_ = v ? v : "";
    }
    // Being a destructor, this also runs when a failed ASSERT returns from the test early, so
    // later tests see the old environment.
    ~SavedEnv() {
        if (had_)
            setenv(name_, value_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    bool had_ = false;
    std::string value_;
};

// The expected table is not written out here: a scripted cycle produces it from the same two
// files, and the command must match it byte for byte. After the menu the answers read A.RPT, add
// B.RPT, stop adding, send the table to the file CYCLE.TXT, and decline another cycle and the
// erase.
TEST(TableCommand, TheOutputStepsTableOfTheMergedFiles) {
    ScratchDir dir;
    WriteFile("A.RPT", kA);
    WriteFile("B.RPT", kB);
    test::RunResult cycle = RunScripted({"OUT.RPT", "R", "A.RPT", "Y", "B.RPT", "N", "F", "CYCLE.TXT", "N", "N"});
    ASSERT_EQ(cycle.status, 0) << test::ScreenText(*cycle.state);
    const std::string want = ReadFile("CYCLE.TXT");
    // Guards the comparison below: unless the long callsign really stands on a line of its own,
    // equal tables would not show that continuation lines agree.
    ASSERT_NE(want.find("A VERY LONG CALLSIGN \r\n"), std::string::npos) << want;  // a continuation line

    CommandResult out = RunTableCommand({"A.RPT", "B.RPT"});
    EXPECT_EQ(out.status, kStatusDone) << out.err;
    EXPECT_EQ(out.err, "");
    EXPECT_EQ(out.out, want);

    CommandResult file = RunTableCommand({"-o", "T.TXT", "A.RPT", "B.RPT"});
    EXPECT_EQ(file.status, kStatusDone) << file.err;
    EXPECT_EQ(file.out, "");
    EXPECT_EQ(ReadFile("T.TXT"), want);
}

TEST(TableCommand, AYearOfMoreStationsThanACycleHolds) {
    ScratchDir dir;
    std::vector<std::string> names;
    for (int f = 0; f < 3; ++f) {
        std::string body = "\"START\"\r\n";
        // The station numbers run on across the files, S0 to S179, so no two rows merge. Each
        // station has 1 connect and 30 minutes: 60 of them make the 30 hours in the file's END
        // record, and 180 make 5400 minutes, the 90 hours in TOTALS.
        for (int j = 0; j < 60; ++j) body += "\"S" + std::to_string(f * 60 + j) + "\",1,0,0,30,0,0,0,0,0,0\r\n";
        body += "\"END\",60,0,30,0,0,0,0,0,0,0\r\n";
        names.push_back("M" + std::to_string(f) + ".RPT");
        WriteFile(names.back(), body);
    }
    CommandResult r = RunTableCommand(names);
    ASSERT_EQ(r.status, kStatusDone) << r.err;
    std::size_t lines = 0;
    for (char c : r.out) lines += c == '\n';
    EXPECT_EQ(lines, 1u + 180u + 1u);  // header, stations, TOTALS
    // The line end in front ties the callsign to the start of a row.
    EXPECT_NE(r.out.find("\r\nS179 "), std::string::npos);
    EXPECT_NE(r.out.find("\r\nTOTALS    180    0      90     0 "), std::string::npos)
        << r.out.substr(r.out.size() - 200);
}

TEST(TableCommand, RefusedBeforeAnyWork) {
    ScratchDir dir;
    WriteFile("A.RPT", kA);
    WriteFile("A.RPT.history", "{}");
    WriteFile("NOT.RPT", "hello\r\n");
    // The last case names this existing file as its table while the input is no report, so its old
    // content shows that a refused input leaves the target untouched.
    WriteFile("OLD.TXT", "old");
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* err;  // its first line
    };
    const std::vector<Case> cases = {
        {{}, kStatusUsage, "peld: no report file given\n"},
        {{"--wide", "A.RPT"}, kStatusUsage, "peld: unknown argument '--wide'\n"},
        {{"-o"}, kStatusUsage, "peld: option '-o' needs a value\n"},
        {{"-o", "no/such/T.TXT", "A.RPT"},
         kStatusRefused,
         "peld: the folder of the table no/such/T.TXT does not exist\n"},
        {{"-o", "A.RPT", "A.RPT"},
         kStatusRefused,
         "peld: the table A.RPT is the input A.RPT: it would be replaced while it is read\n"},
        {{"-o", "./A.RPT.history", "A.RPT"},
         kStatusRefused,
         "peld: the table ./A.RPT.history has the name of a history: it would stand for the history of ./A.RPT\n"},
        {{"-o", ".", "A.RPT"}, kStatusRefused, "peld: the table . is a folder\n"},
        {{"-o", "OLD.TXT", "NOT.RPT"},
         kStatusRefused,
         "peld: NOT.RPT is not a report file (no \"START\" ... \"END\" block in it)\n"},
    };
    for (const Case& c : cases) {
        CommandResult r = RunTableCommand(c.args);
        EXPECT_EQ(r.status, c.status) << c.err;
        EXPECT_EQ(r.out, "");
        // Takes the first line with its line end. If there is no line end, npos + 1 wraps to 0 and
        // the empty result fails the comparison.
        EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), c.err);
        EXPECT_EQ(ReadFile("OLD.TXT"), "old");
    }
    // --help is reached first, so the unknown option after it is not reported.
    EXPECT_EQ(RunTableCommand({"--help", "--bogus"}).out, kTableUsage);
}

TEST(TableCommand, PrintedByTheOutputStepsPrinterPath) {
    ScratchDir dir;
    // Made before the first setenv, so that it holds the value from outside the test.
    SavedEnv printer("PELD_PRINTER");
    WriteFile("A.RPT", kA);
    WriteFile("B.RPT", kB);
    // A value that starts with a bar is a command that gets the print data on its standard input;
    // cat stores it in the scratch folder to be compared later.
    setenv("PELD_PRINTER", "|cat > CYCLE.PRN", 1);
    test::RunResult cycle = RunScripted({"OUT.RPT", "R", "A.RPT", "Y", "B.RPT", "N", "P", "N", "N"});
    ASSERT_EQ(cycle.status, 0) << test::ScreenText(*cycle.state);

    setenv("PELD_PRINTER", "|cat > TABLE.PRN; echo queued >&2", 1);
    CommandResult r = RunTableCommand({"--print", "A.RPT", "B.RPT"});
    EXPECT_EQ(r.status, kStatusDone) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "queued\n");  // what the print command said
    EXPECT_EQ(ReadFile("TABLE.PRN"), ReadFile("CYCLE.PRN"));

    // A spooler that fails: the printer is not ready, said in one line.
    setenv("PELD_PRINTER", "|cat > /dev/null; echo no paper >&2; exit 1", 1);
    // With both targets given, the table file is written first. The failed print stops the command
    // with T.TXT already in place.
    r = RunTableCommand({"--print", "-o", "T.TXT", "A.RPT"});
    EXPECT_EQ(r.status, kStatusStopped);
    EXPECT_EQ(r.err.rfind("peld: error 24 ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(": LPT1 (no paper)\n"), std::string::npos) << r.err;
    EXPECT_TRUE(std::filesystem::exists("T.TXT"));  // the file was written before
    // Without the bar the value is a path to open; its folder is missing, which gives error 68
    // rather than 24.
    setenv("PELD_PRINTER", "no/such/folder/lp0", 1);
    r = RunTableCommand({"--print", "A.RPT"});
    EXPECT_EQ(r.status, kStatusStopped);
    EXPECT_EQ(r.err.rfind("peld: error 68 ", 0), 0u) << r.err;

    // No lp on PATH: 68, then why.
    SavedEnv path("PATH");
    // PATH will hold nothing but this empty folder, so lp cannot be found even on a machine that
    // has it. Unsetting PELD_PRINTER is what makes the command look for lp.
    std::filesystem::create_directory("empty");
    setenv("PATH", (std::filesystem::current_path() / "empty").c_str(), 1);
    unsetenv("PELD_PRINTER");
    r = RunTableCommand({"--print", "A.RPT"});
    EXPECT_EQ(r.status, kStatusStopped);
    EXPECT_EQ(r.err.rfind("peld: error 68 ", 0), 0u) << r.err;
    // The line end in front checks that the explanation starts on a line of its own, below the
    // error.
    EXPECT_NE(r.err.find("\n" + std::string(kNoSpoolerText)), std::string::npos) << r.err;
}

}  // namespace
}  // namespace peld
