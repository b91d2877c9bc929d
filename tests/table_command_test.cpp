// peld table: the output step's summary table of merged report files, to
// standard output, a file or the printer, with any number of stations.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <sys/stat.h>

#include <filesystem>

#include "console/printer.h"
#include "report/summary_table.h"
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

// The command as main runs it, at a set time: 2027-01-01 00:00 UTC.
CommandResult Table(const std::vector<std::string>& args, bool to_terminal = false) {
    Environment env = ReadEnvironment();
    env.source_date_epoch = 1798761600;
    CommandStage stage;
    return RunTableCommand(args, stage, env, to_terminal);
}

const std::string kMade = "   made 2027-01-01 00:00 UTC";

TEST(TableCommand, TheOutputStepsTableOfTheMergedFiles) {
    ScratchDir dir;
    WriteFile("A.RPT", kA);
    WriteFile("B.RPT", kB);
    test::RunResult cycle = RunScripted({"OUT.RPT", "R", "A.RPT", "Y", "B.RPT", "N", "F", "CYCLE.TXT", "N", "N"});
    ASSERT_EQ(cycle.status, 0) << test::ScreenText(*cycle.state);
    const std::string want = ReadFile("CYCLE.TXT");
    ASSERT_NE(want.find("A VERY LONG CALLSIGN \r\n"), std::string::npos) << want;  // a continuation line

    // Standard output: the title line above it, no pages. Files without a
    // history stand for their period by their names.
    const std::string title = "Station statistics   A.RPT, B.RPT" + kMade + "\r\n";
    CommandResult out = Table({"A.RPT", "B.RPT"});
    EXPECT_EQ(out.status, kStatusDone) << out.err;
    EXPECT_EQ(out.err, "");
    EXPECT_EQ(out.out, title + want);

    // A file: one page of it, with its number.
    CommandResult file = Table({"-o", "T.TXT", "--title", "VORN BBS", "A.RPT", "B.RPT"});
    EXPECT_EQ(file.status, kStatusDone) << file.err;
    EXPECT_EQ(file.out, "");
    EXPECT_EQ(ReadFile("T.TXT"), "VORN BBS   A.RPT, B.RPT" + kMade + "\r\n" + want + "\r\npage 1 of 1\r\n");
}

TEST(TableCommand, AYearOfMoreStationsThanACycleHolds) {
    ScratchDir dir;
    std::vector<std::string> names;
    for (int f = 0; f < 3; ++f) {
        std::string body = "\"START\"\r\n";
        for (int j = 0; j < 60; ++j) body += "\"S" + std::to_string(f * 60 + j) + "\",1,0,0,30,0,0,0,0,0,0\r\n";
        body += "\"END\",60,0,30,0,0,0,0,0,0,0\r\n";
        names.push_back("M" + std::to_string(f) + ".RPT");
        WriteFile(names.back(), body);
    }
    CommandResult r = Table(names);
    ASSERT_EQ(r.status, kStatusDone) << r.err;
    std::size_t lines = 0;
    for (char c : r.out) lines += c == '\n';
    EXPECT_EQ(lines, 1u + 1u + 180u + 1u);  // title, header, stations, TOTALS
    EXPECT_TRUE(r.out.starts_with("Station statistics   M0.RPT, M1.RPT, M2.RPT" + kMade + "\r\n CALL "));
    EXPECT_NE(r.out.find("\r\nS179 "), std::string::npos);
    EXPECT_NE(r.out.find("\r\nTOTALS    180    0      90     0 "), std::string::npos)
        << r.out.substr(r.out.size() - 200);

    // In pages: 56 rows of a 60-line page, the header again on each.
    ASSERT_EQ(Table({"-o", "Y.TXT", "M0.RPT", "M1.RPT", "M2.RPT"}).status, kStatusDone);
    const std::string paged = ReadFile("Y.TXT");
    std::vector<std::string> pages(1);
    for (char c : paged) {
        if (c == '\f')
            pages.emplace_back();
        else
            pages.back() += c;
    }
    ASSERT_EQ(pages.size(), 4u);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        EXPECT_TRUE(pages[p].starts_with("Station statistics   M0.RPT, M1.RPT, M2.RPT" + kMade + "\r\n" +
                                         kSummaryHeader + "\r\n"))
            << p;
        EXPECT_TRUE(pages[p].ends_with("\r\n\r\npage " + std::to_string(p + 1) + " of 4\r\n")) << p;
    }
    EXPECT_TRUE(pages[1].find("\r\nS56 ") < pages[1].find("\r\nS111 ")) << pages[1];  // rows 57 to 112
    EXPECT_EQ(pages[1].find("\r\nS112 "), std::string::npos);
    ASSERT_EQ(Table({"-o", "Y.TXT", "--page-length", "100", "M0.RPT", "M1.RPT", "M2.RPT"}).status, kStatusDone);
    EXPECT_NE(ReadFile("Y.TXT").find("page 2 of 2"), std::string::npos);
}

// A report file named by a link has its history beside the file the link
// leads to: a table to a file, whose check of its output looked the names up
// before the merge, finds it as a table to standard output does.
TEST(TableCommand, AReportByALinkHasTheHistoryBesideItsFile) {
    ScratchDir dir;
    std::filesystem::create_directory("months");
    WriteFile("months/A.RPT", kA);
    WriteFile("months/A.RPT.history", "not a history");
    WriteFile("B.RPT", kB);
    std::filesystem::create_symlink("months/A.RPT", "LINK.RPT");
    const CommandResult shown = Table({"B.RPT", "LINK.RPT"});
    EXPECT_EQ(shown.status, kStatusRefused);
    EXPECT_NE(shown.err.find("months/A.RPT.history"), std::string::npos) << shown.err;
    const CommandResult written = Table({"-o", "T.TXT", "B.RPT", "LINK.RPT"});
    EXPECT_EQ(written.status, kStatusRefused);
    EXPECT_EQ(written.err, shown.err);
    EXPECT_FALSE(std::filesystem::exists("T.TXT"));
}

TEST(TableCommand, RefusedBeforeAnyWork) {
    ScratchDir dir;
    WriteFile("A.RPT", kA);
    WriteFile("A.RPT.history", "{}");
    WriteFile("NOT.RPT", "hello\r\n");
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
        {{"-o", "T.TXT", "--page-length", "5", "A.RPT"},
         kStatusUsage,
         "peld: --page-length takes a number of lines from 6 to 9999, not '5'\n"},
        {{"--print", "--page-length=10000", "A.RPT"},
         kStatusUsage,
         "peld: --page-length takes a number of lines from 6 to 9999, not '10000'\n"},
        {{"-o", "T.TXT", "--page-length", "6x", "A.RPT"},
         kStatusUsage,
         "peld: --page-length takes a number of lines from 6 to 9999, not '6x'\n"},
        {{"--page-length", "60", "A.RPT"},
         kStatusUsage,
         "peld: --page-length needs -o or --print: standard output has no pages\n"},
        {{"-o", "OLD.TXT", "NOT.RPT"},
         kStatusRefused,
         "peld: NOT.RPT is not a report file (no \"START\" ... \"END\" block in it)\n"},
    };
    for (const Case& c : cases) {
        CommandResult r = Table(c.args);
        EXPECT_EQ(r.status, c.status) << c.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), c.err);
        EXPECT_EQ(ReadFile("OLD.TXT"), "old");
    }
    EXPECT_EQ(RunTableCommand({"--help", "--bogus"}).out, kTableUsage);
}

// A row of exactly 80 columns, after which the printer leaves a blank line.
const char* kC = "\"START\"\r\n\"Q4EIGHTY\",1,0,0,5,0,0,0,0,0,123456\r\n\"END\",1,0,0,5,0,0,0,0,0,123456\r\n";

TEST(TableCommand, PrintedInPagesOfTheLinesTheOutputStepsPrinterPrints) {
    ScratchDir dir;
    SavedEnv printer("PELD_PRINTER");
    WriteFile("A.RPT", kA);
    WriteFile("B.RPT", kB);
    WriteFile("C.RPT", kC);
    setenv("PELD_PRINTER", "|cat > CYCLE.PRN", 1);
    test::RunResult cycle = RunScripted({"OUT.RPT", "R", "A.RPT", "Y", "B.RPT", "Y", "C.RPT", "N", "P", "N", "N"});
    ASSERT_EQ(cycle.status, 0) << test::ScreenText(*cycle.state);
    const std::string printed = ReadFile("CYCLE.PRN");
    ASSERT_NE(printed.find(" 123456 \r\n\r\n"), std::string::npos) << printed;

    setenv("PELD_PRINTER", "|cat > TABLE.PRN; echo queued >&2", 1);
    CommandResult r = Table({"--print", "A.RPT", "B.RPT", "C.RPT"});
    EXPECT_EQ(r.status, kStatusDone) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "queued\n");  // what the print command said
    EXPECT_EQ(ReadFile("TABLE.PRN"),
              "Station statistics   A.RPT, B.RPT, C.RPT" + kMade + "\r\n" + printed + "\r\npage 1 of 1\r\n");

    // A spooler that fails: the printer is not ready, said in one line.
    setenv("PELD_PRINTER", "|cat > /dev/null; echo no paper >&2; exit 1", 1);
    r = Table({"--print", "-o", "T.TXT", "A.RPT"});
    EXPECT_EQ(r.status, kStatusStopped);
    EXPECT_EQ(r.err.rfind("peld: error 24 ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(": LPT1 (no paper)\n"), std::string::npos) << r.err;
    EXPECT_TRUE(std::filesystem::exists("T.TXT"));  // the file was written before
    setenv("PELD_PRINTER", "no/such/folder/lp0", 1);
    r = Table({"--print", "A.RPT"});
    EXPECT_EQ(r.status, kStatusStopped);
    EXPECT_EQ(r.err.rfind("peld: error 68 ", 0), 0u) << r.err;

    // No lp on PATH: 68, then why.
    SavedEnv path("PATH");
    std::filesystem::create_directory("empty");
    setenv("PATH", (std::filesystem::current_path() / "empty").c_str(), 1);
    unsetenv("PELD_PRINTER");
    r = Table({"--print", "A.RPT"});
    EXPECT_EQ(r.status, kStatusStopped);
    EXPECT_EQ(r.err.rfind("peld: error 68 ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("\n" + std::string(kNoSpoolerText)), std::string::npos) << r.err;
}

// The spooler's job is named after the title line; lp without a queue is
// said in words, with what lp said.
TEST(TableCommand, TheSpoolersJobIsNamedAndAMissingQueueSaid) {
    ScratchDir dir;
    SavedEnv printer("PELD_PRINTER");
    SavedEnv path("PATH");
    unsetenv("PELD_PRINTER");
    WriteFile("A.RPT", kA);
    std::filesystem::create_directory("bin");
    setenv("PATH", ((std::filesystem::current_path() / "bin").string() + ":" + std::getenv("PATH")).c_str(), 1);
    const auto spooler = [](const std::string& body) {
        WriteFile("bin/lp", "#!/bin/sh\necho \"$#|$1|$2\" > ARGS; cat > JOB\n" + body + "\n");
        ::chmod("bin/lp", 0755);
    };

    spooler("");
    CommandResult r = Table({"--print", "--title", "VORN BBS", "A.RPT"});
    EXPECT_EQ(r.status, kStatusDone) << r.err;
    EXPECT_EQ(ReadFile("ARGS"), "2|-t|VORN BBS   A.RPT" + kMade + "\n");
    EXPECT_TRUE(ReadFile("JOB").starts_with("VORN BBS   A.RPT" + kMade + "\r\n CALL "));

    spooler("echo 'lp: Error - No default destination.' >&2; exit 1");
    r = Table({"--print", "A.RPT"});
    EXPECT_EQ(r.status, kStatusStopped);
    EXPECT_EQ(r.err,
              "peld: no default print queue: set PRINTER or LPDEST to a queue, or make one the default with "
              "lpadmin -d QUEUE (lp: Error - No default destination.)\n");

    // Any other failure of lp is the printer's, as before.
    spooler("echo 'lp: The printer or class does not exist.' >&2; exit 1");
    r = Table({"--print", "A.RPT"});
    EXPECT_EQ(r.status, kStatusStopped);
    EXPECT_EQ(r.err.rfind("peld: error 24 ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(": LPT1 (lp: The printer or class does not exist.)\n"), std::string::npos) << r.err;
}

// To a terminal, the bytes of a callsign that are no printable ASCII show as
// their glyphs, each in one column, so that the rows stay in line; to a file
// or a pipe they go as they are.
TEST(TableCommand, CallsignsOnATerminalAsGlyphs) {
    ScratchDir dir;
    WriteFile("D.RPT",
              "\"START\"\r\n\"QABCD\",1,0,0,5,0,0,0,0,0,0\r\n\"Q\x1b[2J\",1,0,0,5,0,0,0,0,0,0\r\n"
              "\"Q\xe9\x01YZ\",1,0,0,5,0,0,0,0,0,0\r\n\"END\",3,0,0,15,0,0,0,0,0,0\r\n");
    const auto row_of = [](const std::string& out, const std::string& callsign) {
        const std::size_t at = out.find("\r\n" + callsign);
        return at == std::string::npos ? std::string() : out.substr(at + 2, out.find("\r\n", at + 2) - at - 2);
    };
    const auto columns = [](const std::string& text) {
        std::size_t n = 0;
        for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        return n;
    };
    CommandResult term = Table({"D.RPT"}, true);
    ASSERT_EQ(term.status, kStatusDone) << term.err;
    EXPECT_EQ(term.out.find('\x1b'), std::string::npos);
    const std::string plain = row_of(term.out, "QABCD");
    const std::string escape = row_of(term.out, "Q\u2190[2J");     // ESC as an arrow
    const std::string high = row_of(term.out, "Q\u0398\u263aYZ");  // 0xE9 as Theta, 1 as a face
    ASSERT_FALSE(plain.empty() || escape.empty() || high.empty()) << term.out;
    EXPECT_EQ(columns(escape), columns(plain));
    EXPECT_EQ(columns(high), columns(plain));
    EXPECT_EQ(escape.substr(escape.size() - 20), plain.substr(plain.size() - 20));

    CommandResult pipe = Table({"D.RPT"}, false);
    EXPECT_NE(pipe.out.find("\r\nQ\x1b[2J "), std::string::npos);
    EXPECT_NE(pipe.out.find("\r\nQ\xe9\x01YZ "), std::string::npos);
}

}  // namespace
}  // namespace peld
