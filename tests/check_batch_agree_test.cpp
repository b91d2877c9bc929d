// peld check, peld batch and the interactive program on one table of files,
// run as the built binary: where check finds nothing that counts wrongly it
// ends 0, batch ends 0 and writes byte for byte the report file the piped
// interactive program writes; where it finds something, it names the line,
// and batch refuses the file with 4.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>

#include "support/log_lines.h"
#include "support/test_run.h"

namespace peld {
namespace {

using test::CrLfLines;
using test::LogLine;

int Status(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Case {
    const char* what;
    std::string bytes;
    bool reports;              // a report file, merged with --reports; else a log
    std::string counts_wrong;  // what check says counts wrongly, with its line; empty: nothing
};

// A station's line and the END line as the writer writes them.
const std::string kTen = ",1,0,0,5,0,0,2,0,0,0";
std::string Rec(const std::string& callsign) { return "\"" + callsign + "\"" + kTen; }

std::vector<Case> Cases() {
    const std::string a = LogLine("BBS Q1ABC", 1, 70);
    const std::string b = LogLine("BYE Q1ABC", 2, 70);
    const std::string c = LogLine("BBS Q2XY", 3, 70);
    const std::string block = "\"START\"\r\n" + Rec("Q1ABC") + "\r\n" + Rec("Q2XY") + "\r\n" + Rec("END") + "\r\n";
    std::string upper_a = a, upper_b = b;
    upper_a.replace(0, 7, "MON DEC");
    upper_b.replace(0, 7, "MON DEC");
    std::string split_a = a;
    split_a.insert(60, "\n");  // after every column a run reads
    return {
        // Report files that the reader reads by its rules, as the interactive
        // program counts them.
        {"the writer's own layout", block, true, ""},
        {"a heading before START", "Monthly report\r\n" + block, true, ""},
        {"\"NOV\",\"START\" on the first line", "\"NOV\"," + block, true, ""},
        {"a \"start\" line before START", "\"start\"\r\n" + block, true, ""},
        {"a station line whose last counter stands on the next line",
         "\"START\"\r\n\"Q1ABC\",1,0,0,5,0,0,2,0,0\r\n0\r\n" + Rec("END") + "\r\n", true, ""},
        {"notes between two blocks", block + "notes, written by hand\r\n" + block, true, ""},
        {"notes after END", block + "checked 2026-12-01\r\n", true, ""},
        {"blank lines before START", "\r\n\r\n" + block, true, ""},
        {"START without quotes", "START\r\n" + Rec("Q1ABC") + "\r\n" + Rec("END") + "\r\n", true, ""},
        {"unquoted callsigns", "\"START\"\r\nQ1ABC" + kTen + "\r\nEND" + kTen + "\r\n", true, ""},
        {"empty counters", "\"START\"\r\n\"Q1ABC\",1,,0,5,,0,2,0,0,0\r\n" + Rec("END") + "\r\n", true, ""},
        {"blanks around the items", "\"START\"\r\n \"Q1ABC\" , 1 , 0,0,5,0,0,2,0,0,0\r\n" + Rec("END") + "\r\n", true,
         ""},
        {"LF alone ends its lines", "\"START\"\n" + Rec("Q1ABC") + "\n" + Rec("END") + "\n", true, ""},
        {"CR alone ends its lines", "\"START\"\r" + Rec("Q1ABC") + "\r" + Rec("END") + "\r", true, ""},
        {"a Ctrl-Z after END", block + "\x1A", true, ""},
        {"NULs between its items",
         "\"START\"\r\n\"Q1ABC\",1," + std::string(2, '\0') + "0,0,5,0,0,2,0,0,0\r\n" + Rec("END") + "\r\n", true, ""},
        // Report files a run counts otherwise than they say.
        {"a station called END", "\"START\"\r\n" + Rec("END") + "\r\n" + Rec("Q2XY") + "\r\n" + Rec("END") + "\r\n",
         true, "line 2: would count wrongly: a station called END"},
        {"a tab before a quoted callsign", "\"START\"\r\n\t" + Rec("Q1ABC") + "\r\n" + Rec("END") + "\r\n", true,
         "line 2: would count wrongly: a callsign that the report file a run writes would not give back"},
        {"a text where a number stands", "\"START\"\r\n\"Q1ABC\",1,0,0,five,0,0,2,0,0,0\r\n" + Rec("END") + "\r\n",
         true, "line 2: would count wrongly: a counter that is not a number: \"five\""},
        {"a station line one counter short", "\"START\"\r\n\"Q1ABC\",1,0,0,5,0,0,2,0,0\r\n" + Rec("END") + "\r\n", true,
         "line 3: would count wrongly: a counter that is not a number"},
        {"a block without END", "\"START\"\r\n" + Rec("Q1ABC") + "\r\n", true,
         "line 1: would count wrongly: it ends inside a report"},
        // Logs whose LF alone changes nothing a run counts.
        {"one extra LF after the last CR LF", CrLfLines({a, b}) + "\n", false, ""},
        {"an LF inside a line after the columns a run reads", CrLfLines({split_a, b}), false, ""},
        {"an LF-only last line", CrLfLines({a}) + b + "\n", false, ""},
        {"upper-case stamps", CrLfLines({upper_a, upper_b}), false, ""},
        // Logs a run counts otherwise than their lines say.
        {"an LF alone between two stations' lines", a + "\n" + CrLfLines({c, b}), false,
         "line 1: would count wrongly: 1 line ends in LF alone"},
        {"lines that end in LF alone", a + "\n" + c + "\n" + b + "\n", false,
         "line 1: would count wrongly: its lines end in LF alone"},
        {"a station called END in a log", CrLfLines({a, LogLine("BBS END", 4, 70), b}), false,
         "line 2: would count wrongly: a station called END"},
        {"a quote in a log's callsign", CrLfLines({a, LogLine("BBS Q1\"AB", 4, 70), b}), false,
         "line 2: would count wrongly: a callsign that the report file a run writes would not give back"},
    };
}

TEST(CheckBatchAgree, CheckSaysWhatBatchAndTheInteractiveProgramDo) {
    const std::string peld = PELD_BINARY;
    for (const Case& c : Cases()) {
        test::ScratchDir dir;
        const std::string in = c.reports ? "IN.RPT" : "IN.LOG";
        for (const char* sub : {"check", "batch", "typed"}) {
            std::filesystem::create_directory(sub);
            test::WriteFile(std::string(sub) + "/" + in, c.bytes);
        }
        const int check = Status("cd check && " + peld + " check " + in + " > out.txt 2>&1");
        const std::string said = test::ReadFile("check/out.txt");
        const int batch = Status("cd batch && " + peld + " batch " + (c.reports ? "--reports " : "") +
                                 "--report OUT.RPT " + in + " > out.txt 2> err.txt");
        const std::string refused = test::ReadFile("batch/err.txt");
        const std::string answers = c.reports ? "OUT.RPT\\nR\\n" + in + "\\nN\\nN\\nN\\nN\\n"
                                              : "OUT.RPT\\nL\\n" + in + "\\nN\\nF\\nTABLE.TXT\\nN\\nN\\n";
        Status("cd typed && printf '" + answers + "' | TERM=dumb " + peld + " > out.txt 2> err.txt");
        if (c.counts_wrong.empty()) {
            EXPECT_EQ(check, 0) << c.what << "\n" << said;
            EXPECT_EQ(batch, 0) << c.what << "\n" << refused;
            ASSERT_TRUE(std::filesystem::exists("typed/OUT.RPT")) << c.what;
            EXPECT_EQ(test::ReadFile("batch/OUT.RPT"), test::ReadFile("typed/OUT.RPT")) << c.what;
        } else {
            EXPECT_EQ(check, 1) << c.what << "\n" << said;
            EXPECT_NE(said.find(c.counts_wrong), std::string::npos) << c.what << "\n" << said;
            EXPECT_EQ(batch, 4) << c.what << "\n" << refused;
            EXPECT_NE(refused.find("peld: " + in + ": " + c.counts_wrong), std::string::npos) << c.what << "\n"
                                                                                              << refused;
        }
    }
}

// The file with every line end a CR LF: the lines it says it holds.
std::string AsItsLinesSay(const std::string& bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        if (bytes[i] == '\r' || bytes[i] == '\n')
            out += "\r\n";
        else
            out += bytes[i];
    }
    return out;
}

// The temp logs in a work folder, by name.
std::map<std::string, std::string> TempLogs(const std::string& folder) {
    std::map<std::string, std::string> logs;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().find('.') == std::string::npos)
            logs[entry.path().filename().string()] = test::ReadFile(entry.path());
    return logs;
}

// A log of a few stations' connections and messages, its stamps in order,
// with the faults a log picks up: lines whose LF has no CR, an LF inside a
// line, an LF after the last line, stamps in capitals.
std::string GeneratedLog(std::mt19937& rng) {
    auto chance = [&](int percent) { return static_cast<int>(rng() % 100) < percent; };
    const char* stations[] = {"Q1ABC", "Q2XY", "Q3KLM-1"};
    std::string log;
    const int lines = 2 + static_cast<int>(rng() % 10);
    for (int n = 0; n < lines; ++n) {
        const std::string call = stations[rng() % 3];
        const char* events[] = {"BBS", "BYE", "MSGI", "MSGK"};
        const std::string event = events[rng() % 4];
        std::string line = test::Stamp(20, 10, n) + event + " " + call + "      #" + std::to_string(n);
        if (event == "MSGI") line += " : 12" + std::to_string(n) + "  TN Q9ZZ ";
        line = test::PadTo(line, chance(50) ? 45 : 72, '.');
        if (chance(10)) line.replace(0, 7, "MON DEC");
        if (line.size() > 62 && chance(15)) line.insert(62, "\n");
        log += line;
        log += chance(12) ? "\n" : "\r\n";
    }
    if (chance(15)) log += "\n";
    return log;
}

// Over generated logs, on a fixed seed: what check says goes through, goes
// through as the interactive program counts it; a join it says counts
// wrongly does change the records a run takes against the lines the file
// holds.
TEST(CheckBatchAgree, GeneratedLogs) {
    const std::string peld = PELD_BINARY;
    std::mt19937 rng(20261201);
    int wrong = 0, through = 0;
    for (int round = 0; round < 60; ++round) {
        test::ScratchDir dir;
        const std::string log = GeneratedLog(rng);
        for (const char* sub : {"check", "batch", "typed", "lines"}) std::filesystem::create_directory(sub);
        test::WriteFile("check/IN.LOG", log);
        test::WriteFile("batch/IN.LOG", log);
        test::WriteFile("typed/IN.LOG", log);
        test::WriteFile("lines/IN.LOG", AsItsLinesSay(log));
        const int check = Status("cd check && " + peld + " check IN.LOG > out.txt 2>&1");
        const std::string said = test::ReadFile("check/out.txt");
        const std::string shown = "round " + std::to_string(round) + "\n" + said;
        ASSERT_EQ(said.find("would stop"), std::string::npos) << shown;
        if (check == 0) {
            through += 1;
            EXPECT_EQ(Status("cd batch && " + peld + " batch --report OUT.RPT IN.LOG 2> err.txt"), 0) << shown;
            Status("cd typed && printf 'OUT.RPT\\nL\\nIN.LOG\\nN\\nF\\nTABLE.TXT\\nN\\nN\\n' | TERM=dumb " + peld +
                   " > out.txt 2> err.txt");
            EXPECT_EQ(test::ReadFile("batch/OUT.RPT"), test::ReadFile("typed/OUT.RPT")) << shown;
            continue;
        }
        wrong += 1;
        ASSERT_EQ(check, 1) << shown;
        EXPECT_EQ(Status("cd batch && " + peld + " batch --report OUT.RPT IN.LOG 2> err.txt"), 4) << shown;
        if (said.find("in LF alone") == std::string::npos) continue;
        // The records the run gives its stations (their temp logs, kept) are
        // not those of the lines the file holds.
        const std::string kept = " batch --force --keep-temp --work-dir W --report OUT.RPT IN.LOG 2> err.txt";
        EXPECT_EQ(Status("cd batch && " + peld + kept), 0) << shown;
        EXPECT_EQ(Status("cd lines && " + peld + kept), 0) << shown;
        EXPECT_NE(TempLogs("batch/W"), TempLogs("lines/W")) << shown;
    }
    // Both kinds are met on this seed.
    EXPECT_GT(wrong, 5);
    EXPECT_GT(through, 5);
}

// A report file as the writer writes it, with the shapes hand-made ones
// take (headings, notes, unquoted or LF-only lines) and the faults that make
// a run count otherwise (a station called END, a tab before a quote, a text
// for a number, a short line, no END).
std::string GeneratedReportFile(std::mt19937& rng) {
    auto chance = [&](int percent) { return static_cast<int>(rng() % 100) < percent; };
    const char* stations[] = {"Q1ABC", "Q2XY", "Q3KLM-1", "END"};
    const std::string end = chance(20) ? "\n" : "\r\n";
    std::string file;
    if (chance(20)) file += "Report of the month" + end;
    if (chance(10)) file += "\"NOV\",";
    const int blocks = 1 + static_cast<int>(rng() % 2);
    for (int b = 0; b < blocks; ++b) {
        file += "\"START\"" + end;
        const int lines = 1 + static_cast<int>(rng() % 3);
        for (int n = 0; n < lines; ++n) {
            const std::string call = stations[rng() % (chance(10) ? 4 : 3)];
            if (chance(5)) file += "\t";
            file += chance(10) ? call : "\"" + call + "\"";
            for (int k = 0; k < 10; ++k) {
                if (k == 9 && chance(5)) break;  // one counter short
                file += ",";
                file += chance(3) ? "x" : std::to_string(rng() % 9);
                if (k == 8 && chance(10)) file += end;  // the last counter on the next line
            }
            file += end;
        }
        if (b + 1 < blocks || !chance(8)) file += "\"END\"" + kTen + end;
        if (chance(20)) file += "notes" + end;
    }
    return file;
}

// Over generated report files, on a fixed seed: what check says goes
// through, goes through as the interactive program counts it; what it says
// counts wrongly, batch refuses at a line of the file.
TEST(CheckBatchAgree, GeneratedReportFiles) {
    const std::string peld = PELD_BINARY;
    std::mt19937 rng(20261231);
    int wrong = 0, through = 0;
    for (int round = 0; round < 60; ++round) {
        test::ScratchDir dir;
        const std::string file = GeneratedReportFile(rng);
        for (const char* sub : {"check", "batch", "typed"}) {
            std::filesystem::create_directory(sub);
            test::WriteFile(std::string(sub) + "/IN.RPT", file);
        }
        const int check = Status("cd check && " + peld + " check IN.RPT > out.txt 2>&1");
        const std::string said = test::ReadFile("check/out.txt");
        const std::string shown = "round " + std::to_string(round) + "\n" + file + "\n" + said;
        const int batch = Status("cd batch && " + peld + " batch --reports --report OUT.RPT IN.RPT 2> err.txt");
        if (said.find("would count wrongly") == std::string::npos) {
            if (said.find("would stop") != std::string::npos) continue;  // the run stops: nothing to compare
            through += 1;
            EXPECT_EQ(check, 0) << shown;
            EXPECT_EQ(batch, 0) << shown;
            Status("cd typed && printf 'OUT.RPT\\nR\\nIN.RPT\\nN\\nN\\nN\\nN\\n' | TERM=dumb " + peld +
                   " > out.txt 2> err.txt");
            EXPECT_EQ(test::ReadFile("batch/OUT.RPT"), test::ReadFile("typed/OUT.RPT")) << shown;
            continue;
        }
        wrong += 1;
        EXPECT_EQ(check, 1) << shown;
        EXPECT_EQ(batch, 4) << shown;
        // Each finding that counts wrongly stands at a line of the file.
        const long lines = static_cast<long>(std::count(file.begin(), file.end(), '\n')) + 1;
        for (std::size_t at = said.find("would count wrongly"); at != std::string::npos;
             at = said.find("would count wrongly", at + 1)) {
            const std::size_t begin = said.rfind('\n', at) + 1;
            const std::string head = said.substr(begin, at - begin);
            if (head.rfind("result:", 0) == 0) continue;
            ASSERT_EQ(head.rfind("  line ", 0), 0u) << shown;
            const long n = std::stol(head.substr(7));
            EXPECT_GE(n, 1) << shown;
            EXPECT_LE(n, lines) << shown;
        }
    }
    EXPECT_GT(wrong, 5);
    EXPECT_GT(through, 5);
}

}  // namespace
}  // namespace peld
