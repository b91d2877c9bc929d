// What a batch refuses before any work: every input that `peld check` says a
// run would count wrongly, in the check's words with the file and the line,
// and an input of the kind the run does not read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/input_refusals.h"
#include "history/history.h"
#include "history/history_json.h"
#include "merge/input_check.h"
#include "os/file_channel.h"
#include "report/summary_table.h"
#include "support/log_lines.h"
#include "support/scratch_dir.h"

namespace peld {
namespace {

using test::CrLfLines;
using test::LogLine;
using test::ScratchDir;
using test::WriteFile;

// Checks the named files and keeps what the batch would refuse. `reports` tells which kind the run
// reads: true for report files, false for logs. The same file can pass under one value and be
// refused under the other.
std::vector<InputRefusal> Refusals(const std::vector<std::string>& names, bool reports) {
    FileChannels files;
    return InputRefusals(CheckInputs(files, names), reports);
}

// Written by HistoryToJson itself, so the case keeps to the real format when that format changes.
std::string HistoryText() {
    History h;
    h.report_name = "NOV.RPT";
    h.report_sha256 = std::string(64, 'a');
    Source log;
    log.name = "NOV.LOG";
    log.size = 10;
    log.sha256 = std::string(64, 'b');
    log.records = 1;
    h.sources.push_back(log);
    return HistoryToJson(h);
}

// One station with ten counters, and an END line whose totals equal them. It passes as a report
// file and is refused among logs.
const std::string kGoodReport = "\"START\"\r\n\"Q1ABC\",3,0,1,25,2,0,4,12,1,0\r\n\"END\",3,0,1,25,2,0,4,12,1,0\r\n";

TEST(BatchInputRefusals, WhatWouldCountWronglyIsRefusedInTheChecksWords) {
    const std::string a = LogLine("BBS Q1ABC", 1), b = LogLine("BYE Q1ABC", 2);
    // `first_line` is compared only as a prefix, so a case may leave out the end of a longer
    // message.
    struct Case {
        const char* what;
        std::string bytes;
        bool reports;
        std::string first_line;  // of the refusal, "" when there is none
    };
    const Case cases[] = {
        {"a clean log", CrLfLines({a, b}), false, ""},
        {"a clean report file", kGoodReport, true, ""},
        {"lines in LF alone", a + "\n" + b + "\n", false, "line 1: would count wrongly: its lines end in LF alone"},
        {"one line in LF alone", a + "\r\n" + a + "\n" + b + "\r\n", false,
         "line 2: would count wrongly: 1 line ends in LF alone"},
        {"an empty log", "", false, "would count wrongly: it is empty"},
        {"only a Ctrl-Z", "\x1A", false, "would count wrongly: it is empty"},
        {"a summary table", std::string(kSummaryHeader) + "\r\n Q1ABC      1\r\n", false,
         "would count wrongly: it is a summary table"},
        {"a history", HistoryText(), false, "would count wrongly: it is a history"},
        {"a binary file",
         std::string("\x7f"
                     "ELF\x02\x01\x01\0\0\0\0",
                     11) +
             "Mon Dec 20",
         false, "would count wrongly: it is a binary file"},
        {"no stamped line", "some notes\r\nabout the board, on lines that are long enough\r\n", false,
         "would count wrongly: it is neither a log nor a report file"},
        {"a station called END", CrLfLines({a, LogLine("BBS END", 2)}), false,
         "line 2: would count wrongly: a station called END"},
        {"a report file without END", "\"START\"\r\n\"Q1ABC\",3,0,1,25,2,0,4,12,1,0\r\n", true,
         "line 1: would count wrongly: it ends inside a report"},
        // A record cut short by the end of the file stops the run with 62: left
        // to the run, as every stop is.
        {"a short END line at the end", "\"START\"\r\n\"Q1ABC\",3,0,1,25,2,0,4,12,1,0\r\n\"END\",3,0,1\r\n", true, ""},
        {"a short END line before notes",
         "\"START\"\r\n\"Q1ABC\",3,0,1,25,2,0,4,12,1,0\r\n\"END\",3,0,1\r\nnotes,1,2,3,4,5,6\r\n", true,
         "line 4: would count wrongly: a counter that is not a number: \"notes\" (MNS of \"END\")"},
        {"a counter inf", "\"START\"\r\n\"Q1ABC\",3,0,1,inf,2,0,4,12,1,0\r\n\"END\",3,0,1,25,2,0,4,12,1,0\r\n", true,
         "line 2: would count wrongly: a counter that is not a number: \"inf\" (MNS of \"Q1ABC\")"},
        {"counters nan", "\"START\"\r\n\"Q1\",nan,0,0,0,0,0,0,0,0,0\r\n\"END\",NaN,0,0,0,0,0,0,0,0,0\r\n", true,
         "line 2: would count wrongly: a counter that is not a number: \"nan\" (CONN of \"Q1\"), and 1 more"},
        {"a quote inside a callsign", "\"START\"\r\n\"Q1\"X\",1,0,0,0,0,0,0,0,0,0\r\n\"END\",1,0,0,0,0,0,0,0,0,0\r\n",
         true, "line 2: would count wrongly: a counter that is not a number: \"X\"\" (CONN of \"Q1\")"},
        {"a tab before a quoted callsign",
         "\"START\"\r\n\t\"Q1ABC\",1,0,0,0,0,0,0,0,0,0\r\n\"END\",1,0,0,0,0,0,0,0,0,0\r\n", true,
         "line 2: would count wrongly: a callsign that the report file a run writes would not give back"},
        {"a line of too few counters", "\"START\"\r\n\"Q1\",1,0,0\r\n\"END\",1,0,0,0,0,0,0,0,0,0\r\n", true,
         "line 3: would count wrongly: a counter that is not a number: \"\"END\"\" (MNS of \"Q1\")"},
        {"unquoted texts and empty counters, which read as the writer's",
         "START\r\nQ1ABC,1,,0,0,0,0,0,0,0,0\r\nEND,1,0,0,0,0,0,0,0,0,0\r\n", true, ""},
        {"a blank inside a number", "\"START\"\r\n\"Q1\",1 2,0,0,0,0,0,0,0,0,0\r\n\"END\",1,0,0,0,0,0,0,0,0,0\r\n",
         true, "line 3: would count wrongly: a counter that is not a number: \"\"END\"\" (CONN of \"0\")"},
        {"a START inside a report, at the end", "\"START\"\r\n\"Q1\",1,0,0,0,0,0,0,0,0,0\r\n\"START\"\r\n", true, ""},
        {"a station called END in a report file",
         "\"START\"\r\n\"END\",1,0,0,0,0,0,0,0,0,0\r\n\"Q2\",1,0,0,0,0,0,0,0,0,0\r\n"
         "\"END\",2,0,0,0,0,0,0,0,0,0\r\n",
         true, "line 2: would count wrongly: a station called END"},
        {"a report file among logs", kGoodReport, false, "would count wrongly: it is a report file, not a log"},
        {"a log among report files", CrLfLines({a, b}), true, "would count wrongly: it is a log, not a report file"},
    };
    for (const Case& c : cases) {
        // A new directory for each case, so no input of an earlier case is left beside IN.FILE.
        ScratchDir dir;
        WriteFile("IN.FILE", c.bytes);
        const std::vector<InputRefusal> r = Refusals({"IN.FILE"}, c.reports);
        if (c.first_line.empty()) {
            // Googletest evaluates the streamed text only when the expectation fails, so front()
            // is not called on an empty list.
            EXPECT_TRUE(r.empty()) << c.what << ": " << r.front().lines.front();
            continue;
        }
        // ASSERT and not EXPECT, since the lines below call front(), which is undefined on an
        // empty vector. A failure here also ends the cases that follow.
        ASSERT_FALSE(r.empty()) << c.what;
        EXPECT_EQ(r.front().file, "IN.FILE") << c.what;
        EXPECT_EQ(r.front().lines.front().substr(0, c.first_line.size()), c.first_line) << c.what;
    }
}

// Warnings change no count, and findings that stop a run are left to the
// run, which stops with them itself.
TEST(BatchInputRefusals, WarningsAndStopsAreNotRefusals) {
    ScratchDir dir;
    WriteFile("REST.LOG", CrLfLines({LogLine("BBS Q1ABC", 1), LogLine("Rest  system restarted", 2),
                                     LogLine("BYE Q1ABC", 3), "a short line"}));
    WriteFile("BAD.LOG", CrLfLines({LogLine("BBS X.LOG", 1)}));
    FileChannels files;
    const CheckResult result = CheckInputs(files, {"REST.LOG", "BAD.LOG"});
    // Shows that there is something to leave out. Without this and the next check, an input check
    // that found nothing would pass the test as well.
    EXPECT_FALSE(result.files.at(0).findings.empty());
    EXPECT_EQ(result.files.at(1).findings.at(0).effect, Effect::Stops);
    EXPECT_TRUE(InputRefusals(result, false).empty());
}

}  // namespace
}  // namespace peld
