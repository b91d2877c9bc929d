// `peld check`: logs and report files read as a run reads them, the limits of
// a pass, the callsigns whose temp logs are refused, and the erase step's files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "history/history.h"
#include "history/history_json.h"
#include "history/merge_inputs.h"
#include "ingest/log_record.h"
#include "ingest/period.h"
#include "merge/check_text.h"
#include "merge/input_check.h"
#include "os/file_channel.h"
#include "os/sha256.h"
#include "report/report_format.h"
#include "support/log_lines.h"
#include "support/scratch_dir.h"

namespace peld {
namespace {

namespace fs = std::filesystem;
using test::CrLfLines;
using test::LogLine;
using test::ScratchDir;
using test::WriteFile;

CheckResult Check(const std::vector<std::string>& names, const std::string& own_executable = {}) {
    FileChannels files;
    return CheckFiles(files, names, own_executable);
}

// The findings' texts of a block, one string each.
std::vector<std::string> Texts(const std::vector<Finding>& findings) {
    std::vector<std::string> out;
    for (const Finding& f : findings) out.push_back(f.text);
    return out;
}

bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// One record per station, with stations named K1000, K1001 and on.
std::string StationLog(int stations, int first = 0, const std::string& event = "BBS") {
    std::vector<std::string> lines;
    for (int i = first; i < first + stations; ++i) lines.push_back(LogLine(event + " K" + std::to_string(1000 + i), i));
    return CrLfLines(lines);
}

// `count` records of one station.
std::string RecordsOfOneStation(int count, const std::string& callsign = "Q1ABC-1") {
    std::string line = LogLine("MSGI " + callsign, 1) + "\r\n";
    std::string out;
    out.reserve(line.size() * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) out += line;
    return out;
}

TEST(CheckLineEnds, CountedAsTheReaderSeesTheBytes) {
    struct Case {
        std::string bytes;
        long cr_lf, cr_alone, lf_alone;
    };
    const Case cases[] = {
        {"a\r\nb\r\n", 2, 0, 0},
        {"a\rb\r", 0, 2, 0},
        {"a\nb\nc", 0, 0, 2},
        {"a\r\nb\nc\rd\n\r", 1, 2, 2},          // LF CR: an LF alone and a CR alone
        {std::string("a\r\0\nb", 6), 1, 0, 0},  // the NUL between them is dropped
        {"a\r\n\x1A"
         "b\nc\r\n",
         1, 0, 0},  // nothing after a Ctrl-Z is read
        {"", 0, 0, 0},
        // Pieces of three bytes: a CR that ends one, its LF in the next.
        {"ab\r\ncd\r\r\n", 2, 1, 0},
        {std::string("ab\r\0\nx\r", 8), 1, 1, 0},
        {"ab\rx\n\n\r", 0, 2, 2},
    };
    for (const Case& c : cases) {
        FileChannel ch = MemoryChannel(c.bytes, 3);
        LineEnds ends = ScanLog(ch).line_ends;
        EXPECT_EQ(ends.cr_lf, c.cr_lf) << c.bytes;
        EXPECT_EQ(ends.cr_alone, c.cr_alone) << c.bytes;
        EXPECT_EQ(ends.lf_alone, c.lf_alone) << c.bytes;
    }
}

// Pass 1's rules: short lines and restarts count as records but bring no
// station; callsigns are normalised before they are told apart; the time
// stamps come from the first and last record of 40 characters or more that
// begins with a stamp.
TEST(CheckLog, RecordsStationsAndTimeStampsByPassOnesRules) {
    std::string first = LogLine("Rest  system restarted", 0);
    first.replace(11, 8, "09:58:03");
    std::string last = LogLine("BYE q1abc-1", 4);
    last.replace(11, 8, "22:33:13");
    const std::string log = CrLfLines({
        first,
        LogLine("BBS Q1ABC-1", 1),
        LogLine("MSGI Q2XY", 2),
        "a short line",
        LogLine("Quit  by sysop", 3),
        last,                  // the same station as the first BBS, in lower case
        std::string(45, '.'),  // used, but no stamp
        "short at the end",
    });
    FileChannel ch = MemoryChannel(log);
    LogScan scan = ScanLog(ch);
    EXPECT_EQ(scan.records, 8);
    EXPECT_EQ(scan.stations, (std::vector<std::string>{"Q1ABC", "Q2XY"}));
    EXPECT_EQ(scan.first_time_stamp, "Mon Dec 20 09:58:03 2026");
    EXPECT_EQ(scan.last_time_stamp, "Mon Dec 20 22:33:13 2026");
    EXPECT_EQ(scan.joins_that_count, 0);
    EXPECT_EQ(scan.failure, 0);
}

TEST(CheckLog, CleanLogGoesThrough) {
    ScratchDir dir;
    WriteFile("DEC.LOG", CrLfLines({LogLine("BBS Q1ABC-1", 1), LogLine("BBS Q2XY", 2)}));
    CheckResult r = Check({"DEC.LOG"});
    ASSERT_EQ(r.files.size(), 1u);
    EXPECT_EQ(r.files[0].kind, FileKind::Log);
    EXPECT_EQ(r.files[0].line_ends.cr_lf, 2);
    EXPECT_TRUE(r.files[0].findings.empty()) << Texts(r.files[0].findings)[0];
    EXPECT_TRUE(WouldGoThrough(r));
}

// A log whose lines end in LF alone is one record to a run: said so, with the
// command that converts it and what the converted log holds.
TEST(CheckLog, LfOnlyLogIsOneRecordWithTheConversionCommand) {
    ScratchDir dir;
    std::string log;
    for (int i = 0; i < 5; ++i) log += LogLine("BBS Q" + std::to_string(i) + "ABC", i) + "\n";
    WriteFile("UNIX.LOG", log);
    CheckResult r = Check({"UNIX.LOG"});
    const FileCheck& f = r.files.at(0);
    EXPECT_EQ(f.kind, FileKind::Log);
    EXPECT_EQ(f.line_ends.lf_alone, 5);
    EXPECT_EQ(f.records, 1);
    ASSERT_EQ(f.findings.size(), 1u);
    EXPECT_EQ(f.findings[0].effect, Effect::CountsWrong);
    EXPECT_TRUE(Holds(f.findings[0].text, "reads the whole file as one single record")) << f.findings[0].text;
    EXPECT_TRUE(Holds(f.findings[0].text, "sed 's/$/\\r/' UNIX.LOG > NEW")) << f.findings[0].text;
    EXPECT_TRUE(Holds(f.findings[0].text, "unix2dos")) << f.findings[0].text;
    EXPECT_TRUE(Holds(f.findings[0].text, "converted, it reads as 5 records of 5 stations")) << f.findings[0].text;
    EXPECT_FALSE(WouldGoThrough(r));

    // A log that starts with a restart is still a log: the whole file is one
    // dropped record, and only the converted log shows its stations.
    WriteFile("REST.LOG", LogLine("Rest  system restarted", 0) + "\n" + log);
    CheckResult rest = Check({"REST.LOG"});
    EXPECT_EQ(rest.files.at(0).kind, FileKind::Log);
    EXPECT_TRUE(rest.files.at(0).stations.empty());
    ASSERT_EQ(rest.files.at(0).findings.size(), 1u);
    EXPECT_TRUE(Holds(rest.files.at(0).findings[0].text, "6 records of 5 stations"));

    // A name the shell would split is quoted in the command.
    WriteFile("my log", log);
    EXPECT_TRUE(Holds(Check({"my log"}).files.at(0).findings.at(0).text, "sed 's/$/\\r/' 'my log' > NEW"));
}

// Lines that end in LF alone among CR LF lines are joined to the next.
TEST(CheckLog, LfAloneAmongCrLfJoinsLines) {
    ScratchDir dir;
    WriteFile("MIXED.LOG",
              LogLine("BBS Q1ABC", 1) + "\r\n" + LogLine("BBS Q2XY", 2) + "\n" + LogLine("BBS Q3KLM", 3) + "\r\n");
    const FileCheck f = Check({"MIXED.LOG"}).files.at(0);
    EXPECT_EQ(f.records, 2);
    ASSERT_EQ(f.findings.size(), 1u);
    EXPECT_TRUE(Holds(f.findings[0].text, "1 line ends in LF alone")) << f.findings[0].text;
    EXPECT_TRUE(Holds(f.findings[0].text, "unix2dos -n MIXED.LOG NEW")) << f.findings[0].text;

    // The log of a period's lines is shown as those lines, and the command
    // converts the logs they came from, not the run's copy of them.
    FileChannels files;
    const PeriodLines lines{"MIXED.LOG", "the lines of 2026-12 in OCT.LOG NOV.LOG", {"OCT.LOG", "NOV.LOG"}};
    const CheckResult period = CheckInputs(files, {}, &lines);
    ASSERT_EQ(period.files.size(), 1u);
    EXPECT_EQ(period.files[0].name, lines.shown);
    ASSERT_EQ(period.files[0].findings.size(), 1u);
    const std::string& text = period.files[0].findings[0].text;
    EXPECT_TRUE(Holds(text, "unix2dos -n OCT.LOG NEW1\nconvert it first: unix2dos -n NOV.LOG NEW2")) << text;
    EXPECT_FALSE(Holds(text, "MIXED.LOG")) << text;

    // Its records and bytes handed over as they are copied are checked as the
    // file is: the same findings, at the same lines.
    FileChannel ch = MemoryChannel(test::ReadFile("MIXED.LOG"));
    LogCollector collector;
    std::string record;
    RecordBytes raw;
    for (ReadLogRecord(ch, record, &raw); raw.any; ReadLogRecord(ch, record, &raw)) collector.RecordBytes(raw.bytes);
    const LogScan read = collector.Finish();
    PeriodLines copied = lines;
    copied.read = &read;
    const CheckResult as_copied = CheckInputs(files, {}, &copied);
    ASSERT_EQ(as_copied.files.size(), 1u);
    EXPECT_EQ(Texts(as_copied.files[0].findings), Texts(period.files[0].findings));
    EXPECT_EQ(as_copied.files[0].findings[0].line, period.files[0].findings[0].line);
    EXPECT_EQ(as_copied.files[0].records, period.files[0].records);
    EXPECT_EQ(as_copied.files[0].line_ends.lf_alone, 1);
    EXPECT_EQ(as_copied.files[0].line_ends.cr_lf, 2);
}

// The limits hold for the logs of one pass together: 100000 records go
// through, the 100001st stops; 100 stations go through, the 101st stops.
TEST(CheckLog, LimitsOfThePassTogether) {
    ScratchDir dir;
    WriteFile("A.LOG", RecordsOfOneStation(60000));
    // Another station's: the same lines in both would be counted twice.
    WriteFile("B.LOG", RecordsOfOneStation(40000, "Q1ABC-2"));
    CheckResult at = Check({"A.LOG", "B.LOG"});
    EXPECT_EQ(at.logs.records, 100000);
    EXPECT_TRUE(at.logs.findings.empty());
    EXPECT_TRUE(WouldGoThrough(at));

    WriteFile("B.LOG", RecordsOfOneStation(40001, "Q1ABC-2"));
    CheckResult over = Check({"A.LOG", "B.LOG"});
    EXPECT_EQ(over.logs.records, 100001);
    EXPECT_EQ(over.files.at(1).records, 40001);
    ASSERT_EQ(over.logs.findings.size(), 1u);
    EXPECT_EQ(over.logs.findings[0].effect, Effect::Stops);
    EXPECT_TRUE(Holds(over.logs.findings[0].text, "time-out at record 100001 (in B.LOG)"))
        << over.logs.findings[0].text;
    EXPECT_FALSE(WouldGoThrough(over));

    // Stations: 60 in one log, 40 more and 20 of the first ones in another
    // (by lines of their own: the same lines would be counted twice).
    WriteFile("A.LOG", StationLog(60));
    WriteFile("B.LOG", StationLog(60, 40, "MSGI"));
    CheckResult hundred = Check({"A.LOG", "B.LOG"});
    EXPECT_EQ(hundred.logs.stations.size(), 100u);
    EXPECT_EQ(hundred.files.at(1).stations.size(), 60u);
    EXPECT_TRUE(WouldGoThrough(hundred));

    WriteFile("B.LOG", StationLog(61, 40, "MSGI"));
    CheckResult more = Check({"A.LOG", "B.LOG"});
    EXPECT_EQ(more.logs.stations.size(), 101u);
    ASSERT_EQ(more.logs.findings.size(), 1u);
    EXPECT_TRUE(Holds(more.logs.findings[0].text, "failure 9 at station 101, \"K1100\" (in B.LOG)"))
        << more.logs.findings[0].text;
}

// The temp log names that the file layer refuses, with the failure a run
// stops with; a callsign normalised first, so "X.LOG " is "X.LOG".
TEST(CheckLog, RefusedCallsignsWithTheirFailure) {
    ScratchDir dir;
    std::string empty_call = "Mon Dec 20 10:00:09 2026 MSGIxxxxxxxxxx ";  // blank in column 40: no callsign
    ASSERT_EQ(empty_call.size(), 40u);
    WriteFile("BAD.LOG", CrLfLines({LogLine("BBS Q1ABC", 1), LogLine("BBS X.LOG", 2), LogLine("BBS A/B", 3), empty_call,
                                    LogLine("BBS Q*", 4)}));
    CheckResult r = Check({"BAD.LOG"});
    const FileCheck& f = r.files.at(0);
    ASSERT_EQ(f.refused.size(), 4u);
    EXPECT_EQ(f.refused[0].callsign, "X.LOG");
    EXPECT_EQ(f.refused[0].failure, 64);
    EXPECT_EQ(f.refused[1].callsign, "A/B");
    EXPECT_EQ(f.refused[1].failure, 64);
    EXPECT_EQ(f.refused[2].callsign, "");
    EXPECT_EQ(f.refused[2].failure, 52);
    EXPECT_EQ(f.refused[3].failure, 64);
    EXPECT_FALSE(WouldGoThrough(r));
    const std::string text = CheckReportText(r);
    EXPECT_TRUE(Holds(text, "  refused callsigns: \"X.LOG\" (64), \"A/B\" (64), \"\" (52), \"Q*\" (64)\n")) << text;
    EXPECT_TRUE(Holds(text, "  line 2: would stop with failure 64 at the temp log of \"X.LOG\"\n")) << text;
}

TEST(CheckReport, RecordsAndStationsAsTheReportReaderCountsThem) {
    ScratchDir dir;
    WriteFile("NOV.RPT",
              "\"START\"\r\n\"Q1ABC\",3,0,1,25,2,0,4,12,1,0\r\n\"q1abc\",1,0,0,0,0,0,0,0,0,0\r\n"
              "\"Q2XY\",1,2,0,50,0,1,0,0,0,0\r\n\"END\",4,2,2,15,2,1,4,12,1,0\r\n");
    CheckResult r = Check({"NOV.RPT"});
    const FileCheck& f = r.files.at(0);
    EXPECT_EQ(f.kind, FileKind::ReportFile);
    EXPECT_EQ(f.records, 4);  // the end record counts too
    EXPECT_EQ(f.stations, (std::vector<std::string>{"Q1ABC", "Q2XY"}));
    EXPECT_TRUE(WouldGoThrough(r));

    // Without its END record the report goes on into the next file.
    WriteFile("CUT.RPT", "\"START\"\r\n\"Q1ABC\",3,0,1,25,2,0,4,12,1,0\r\n");
    CheckResult cut = Check({"CUT.RPT", "NOV.RPT"});
    ASSERT_EQ(cut.files.at(0).findings.size(), 1u);
    EXPECT_EQ(cut.files.at(0).findings[0].effect, Effect::CountsWrong);
    // ... where START is read as a station, and the items after it shifted,
    // as the run reads them.
    EXPECT_EQ(cut.files.at(1).stations.at(0), "START");

    // A record cut short by the end of the file: failure 62, as the reader
    // stops with.
    WriteFile("SHORT.RPT", "\"START\"\r\n\"Q1ABC\",3,0\r\n");
    const FileCheck shorter = Check({"SHORT.RPT"}).files.at(0);
    EXPECT_EQ(shorter.failure, 62);
    ASSERT_EQ(shorter.findings.size(), 1u);
    EXPECT_EQ(shorter.findings[0].effect, Effect::Stops);
}

// A report file's history, as a batch that merges it takes it: its sources
// with their periods; a history of other bytes is named as such.
// A report file the writer writes has no finding, whatever callsigns its
// table holds (but a quote, which the log's check names), and two of them
// read as one cycle have none either.
TEST(CheckReport, WhatTheWriterWritesHasNoFinding) {
    ScratchDir dir;
    StationTable table;
    for (const char* callsign : {"Q1ABC", "Q5GH 7", "Q1,AB", "START", "12345", "Q1\tA", " Q2", "END1", ""})
        table.stations.push_back({callsign, Counters{1, 0, 2, 59, 1, 0, 3, 4, 0, 1}});
    table.totals = Counters{9, 0, 18, 531, 9, 0, 27, 36, 0, 9};
    FileChannels files;
    WriteReportFile(files, table, "OWN.RPT");
    table.stations.resize(1);
    WriteReportFile(files, table, "ONE.RPT");
    const CheckResult r = Check({"OWN.RPT", "ONE.RPT"});
    for (const FileCheck& f : r.files) {
        EXPECT_EQ(f.kind, FileKind::ReportFile) << f.name;
        EXPECT_TRUE(f.findings.empty()) << f.name << ": " << Texts(f.findings)[0];
    }
    EXPECT_EQ(r.files.at(0).records, 10);
    EXPECT_TRUE(WouldGoThrough(r));
}

TEST(CheckReport, TheHistoryBesideIt) {
    ScratchDir dir;
    const std::string report = "\"START\"\r\n\"Q1ABC\",3,0,1,25,2,0,4,12,1,0\r\n\"END\",3,0,1,25,2,0,4,12,1,0\r\n";
    WriteFile("YEAR.RPT", report);
    History h;
    h.report_name = "YEAR.RPT";
    h.report_sha256 = Sha256Hex(report);
    Source log;
    log.name = "NOV.LOG";
    log.size = 10;
    log.sha256 = std::string(64, 'b');
    log.first = "Sun Nov 01 00:00:10 2026";
    log.last = "Mon Nov 30 23:59:01 2026";
    log.records = 4567;
    log.via = "NOV.RPT";
    log.period = ParseMonth("2026-11");
    Source old;
    old.kind = SourceKind::Report;
    old.name = "OLD.RPT";
    old.size = 99;
    old.sha256 = std::string(64, 'c');
    h.sources = {log, old};
    WriteFile("YEAR.RPT.history", HistoryToJson(h));
    const std::string text = CheckReportText(Check({"YEAR.RPT"}));
    EXPECT_TRUE(Holds(text,
                      "  history: 2 sources\n"
                      "    log \"NOV.LOG\" (through \"NOV.RPT\"), the lines of 2026-11, Sun Nov 01 00:00:10 2026 to "
                      "Mon Nov 30 23:59:01 "
                      "2026, 4567 records\n"
                      "    report file \"OLD.RPT\"\n"))
        << text;

    WriteFile("YEAR.RPT", report + "\r\n");
    const FileCheck stale = Check({"YEAR.RPT"}).files.at(0);
    EXPECT_FALSE(stale.history);
    EXPECT_FALSE(stale.history_note.empty());
}

// The check's one reading of a file describes it as a source as the
// describing of it alone does: its size, SHA-256, a log's records digest, a
// report file's history; for a file small enough to be held and for one read
// on a channel by each reader.
TEST(CheckReport, ItsReadingDescribesTheSources) {
    ScratchDir dir;
    std::string big;
    while (big.size() < (2u << 20)) big += CrLfLines({LogLine("BBS Q1ABC", 1, 72)});
    WriteFile("DEC.LOG", std::string("\0", 1) + CrLfLines({LogLine("BBS Q2XY", 2)}) + "\x1Atail");
    WriteFile("BIG.LOG", big);
    const std::string report = "\"START\"\r\n\"Q1ABC\",3,0,1,25,2,0,4,12,1,0\r\n\"END\",3,0,1,25,2,0,4,12,1,0\r\n";
    WriteFile("NOV.RPT", report);
    History h;
    h.report_name = "NOV.RPT";
    h.report_sha256 = Sha256Hex(report);
    Source log;
    log.name = "NOV.LOG";
    log.sha256 = std::string(64, 'b');
    h.sources = {log};
    WriteFile("NOV.RPT.history", HistoryToJson(h));
    WriteFile("OLD.RPT", report + "\r\n");
    WriteFile("OLD.RPT.history", HistoryToJson(h));  // of other bytes: stale
    const CheckResult r = Check({"DEC.LOG", "BIG.LOG", "NOV.RPT", "OLD.RPT"});
    for (const FileCheck& f : r.files) {
        const bool report_file = f.kind == FileKind::ReportFile;
        const DescribedInput by_check = InputOf(f, report_file);
        const DescribedInput alone = report_file ? DescribeReportInput(f.name) : DescribeLogInput(f.name);
        ASSERT_TRUE(by_check.input && alone.input) << f.name;
        EXPECT_EQ(by_check.input->file.size, alone.input->file.size) << f.name;
        EXPECT_EQ(by_check.input->file.sha256, alone.input->file.sha256) << f.name;
        EXPECT_EQ(by_check.input->file.records_sha256, alone.input->file.records_sha256) << f.name;
        EXPECT_EQ(by_check.input->file.kind, alone.input->file.kind) << f.name;
        EXPECT_EQ(by_check.input->history.has_value(), alone.input->history.has_value()) << f.name;
        EXPECT_EQ(by_check.history.state, alone.history.state) << f.name;
        EXPECT_EQ(by_check.input->identity.has_value(), alone.input->identity.has_value()) << f.name;
    }
    EXPECT_EQ(InputOf(r.files.at(3), true).history.state, HistoryState::Stale);
}

// 10001 records of report files together are taken in, the 10002nd stops.
TEST(CheckReport, RecordLimitOfTheCycle) {
    ScratchDir dir;
    auto report = [](int records) {
        std::string bytes = "\"START\"\r\n";
        for (int i = 1; i < records; ++i) bytes += "\"Q1\",1,0,0,0,0,0,0,0,0,0\r\n";
        return bytes + "\"END\",0,0,0,0,0,0,0,0,0,0\r\n";
    };
    WriteFile("A.RPT", report(6000));
    WriteFile("B.RPT", report(4001));
    CheckResult at = Check({"A.RPT", "B.RPT"});
    EXPECT_EQ(at.reports.records, 10001);
    EXPECT_TRUE(WouldGoThrough(at));

    WriteFile("B.RPT", report(4002));
    CheckResult over = Check({"A.RPT", "B.RPT"});
    ASSERT_EQ(over.reports.findings.size(), 1u);
    EXPECT_TRUE(Holds(over.reports.findings[0].text, "TOO MANY RECORDS at record 10002 (in B.RPT)"))
        << over.reports.findings[0].text;
}

// A sum the cycle cannot hold stops the run with 6 where the record is added;
// connect minutes whose hours do not fit stop the output step with 6.
TEST(CheckReport, SumsThatOverflowStopTheRun) {
    ScratchDir dir;
    WriteFile("BIG.RPT", "\"START\"\r\n\"Q1ABC\",3E38,0,0,0,0,0,0,0,0,0\r\n\"END\",1,0,0,0,0,0,0,0,0,0\r\n");
    WriteFile("ENDS.RPT", "\"START\"\r\n\"Q2XY\",1,0,0,0,0,0,0,0,0,0\r\n\"END\",0,0,0,0,0,0,3E38,0,0,0\r\n");
    WriteFile("LONG.RPT", "\"START\"\r\n\"Q3KLM\",1,0,0,4E12,0,0,0,0,0,0\r\n\"END\",1,0,0,0,0,0,0,0,0,0\r\n");
    struct Case {
        const char* what;
        std::vector<std::string> files;
        std::size_t file;  // the file whose finding it is; files.size() for the cycle's
        std::string finding;
    };
    const std::vector<Case> cases = {
        {"one station in two files",
         {"BIG.RPT", "BIG.RPT"},
         1,
         "with failure 6 at record 1 of it\nthe sums of \"Q1ABC\" pass the largest number a report file's counter "
         "holds"},
        {"the totals",
         {"ENDS.RPT", "BIG.RPT", "ENDS.RPT"},
         2,
         "with failure 6 at record 2 of it\nthe totals pass the largest number a report file's counter holds"},
        {"minutes too many to fold",
         {"LONG.RPT"},
         1,
         "with failure 6 at the output step\nthe connect time of \"Q3KLM\" is too large to be folded into hours"},
    };
    for (const Case& c : cases) {
        CheckResult r = Check(c.files);
        const std::vector<Finding>& findings =
            c.file < c.files.size() ? r.files.at(c.file).findings : r.reports.findings;
        EXPECT_EQ(Texts(findings), std::vector<std::string>{c.finding}) << c.what;
        ASSERT_FALSE(findings.empty()) << c.what;
        EXPECT_EQ(findings[0].effect, Effect::Stops) << c.what;
        EXPECT_FALSE(WouldGoThrough(r)) << c.what;
    }
    EXPECT_TRUE(WouldGoThrough(Check({"BIG.RPT", "ENDS.RPT"})));
}

// What batch refuses before any work counts wrongly in any run: the same log
// or report file twice, whatever its name, and a history batch cannot use.
TEST(CheckPreflight, FilesCountedTwiceByBatchsRule) {
    ScratchDir dir;
    const std::string log = CrLfLines({LogLine("BBS Q1ABC-1", 1), LogLine("BBS Q2XY", 2)});
    WriteFile("DEC.LOG", log);
    WriteFile("NUL.LOG", std::string("\0", 1) + log);
    WriteFile("NOV.LOG", CrLfLines({LogLine("BBS Q3KLM", 3)}));
    WriteFile("NOV.RPT", "\"START\"\r\n\"Q1ABC\",3,0,1,25,2,0,4,12,1,0\r\n\"END\",3,0,1,25,2,0,4,12,1,0\r\n");
    WriteFile("BAD.RPT", "\"START\"\r\n\"END\",0,0,0,0,0,0,0,0,0,0\r\n");
    WriteFile("BAD.RPT.history", "{\"format\":\"peld-history\",\"format\":1}");
    const std::string refuses = "\npeld batch refuses it (status 4) unless --allow-twice";
    struct Case {
        std::vector<std::string> files;
        std::vector<std::string> logs, reports;  // the findings of each pass
    };
    const std::vector<Case> cases = {
        {{"DEC.LOG", "NOV.LOG"}, {}, {}},
        {{"DEC.LOG", "DEC.LOG"}, {"DEC.LOG is counted twice: given as input, and given as input again" + refuses}, {}},
        {{"DEC.LOG", "NOV.LOG", "./DEC.LOG", "NUL.LOG"},
         {"DEC.LOG is counted three times: given as input, as ./DEC.LOG given as input, and as NUL.LOG given as "
          "input (the same records)" +
          refuses},
         {}},
        {{"NOV.RPT", "DEC.LOG", "./NOV.RPT"},
         {},
         {"NOV.RPT is counted twice: given as input, and as ./NOV.RPT given as input" + refuses}},
        {{"NOV.RPT", "BAD.RPT"},
         {},
         {"before any work in peld batch (status 4)\nBAD.RPT.history cannot be used: the file has the member format "
          "twice"}},
    };
    for (const Case& c : cases) {
        CheckResult r = Check(c.files);
        EXPECT_EQ(Texts(r.logs.findings), c.logs) << c.files.size();
        EXPECT_EQ(Texts(r.reports.findings), c.reports) << c.files.size();
        EXPECT_EQ(WouldGoThrough(r), c.logs.empty() && c.reports.empty());
    }
}

TEST(CheckKinds, NeitherAndUnreadable) {
    ScratchDir dir;
    WriteFile("EMPTY", "");
    WriteFile("NOTES.TXT", "a few words\r\non short lines\r\n");
    fs::create_directory("FOLDER");
    CheckResult r = Check({"EMPTY", "NOTES.TXT", "MISSING.LOG", "FOLDER", "NOWHERE/X.LOG"});
    EXPECT_EQ(r.files.at(0).kind, FileKind::Neither);
    EXPECT_EQ(r.files.at(1).kind, FileKind::Neither);
    EXPECT_EQ(r.files.at(1).records, 2);
    EXPECT_EQ(r.files.at(1).findings.at(0).effect, Effect::CountsWrong);
    EXPECT_EQ(r.files.at(2).kind, FileKind::Unreadable);
    EXPECT_EQ(r.files.at(2).failure, 53);
    EXPECT_EQ(r.files.at(3).kind, FileKind::Unreadable);
    EXPECT_EQ(r.files.at(3).failure, 75);
    EXPECT_EQ(r.files.at(4).failure, 76);
    EXPECT_EQ(r.files.at(4).findings.at(0).effect, Effect::Stops);
    EXPECT_FALSE(WouldGoThrough(r));
}

// A file too large to be held is read on a channel by the log reader, and by
// the report reader where its records may hold START: wherever START stands,
// NULs within it too, it is a report file.
TEST(CheckKinds, ALargeFileIsAReportFileWhereverItsStartStands) {
    const std::string log = RecordsOfOneStation(30000);
    ASSERT_GT(log.size(), std::size_t{1} << 20);
    const std::string block = "\"Q1ABC\",1,0,0,5,0,0,0,0,0,0\r\n\"END\",1,0,0,5,0,0,0,0,0,0\r\n";
    struct Case {
        const char* what;
        std::string bytes;
        FileKind kind;
    };
    const Case cases[] = {
        {"a log", log, FileKind::Log},
        {"a log with START inside words", log + "NODE:RESTART:ALL STARTS\r\n", FileKind::Log},
        {"START after a blank and a tab", log + "X \tSTART ,1\r\n" + block, FileKind::Log},
        {"a block after the log's lines", log + "\"START\"\r\n" + block, FileKind::ReportFile},
        {"an unquoted START after blanks, before blanks", log + "  START  \r\n" + block, FileKind::ReportFile},
        {"START as the second item of a line", log + "x,START\n" + block, FileKind::ReportFile},
        {"NULs within START", log + std::string("\"ST\0AR\0T\"\r\n", 12) + block, FileKind::ReportFile},
        {"START cut by a line end", log + "\"ST\r\nART\"\r\n" + block, FileKind::Log},
        {"START after a Ctrl-Z", log + "\x1A\"START\"\r\n" + block, FileKind::Log},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        WriteFile("BIG.LOG", c.bytes);
        EXPECT_EQ(Check({"BIG.LOG"}).files.at(0).kind, c.kind) << c.what;
    }
}

// The erase step's own listing: files without an extension go, the files
// named to the check and the program stay; a file where a station's temp log
// goes would be appended to, and a link there stops the run.
TEST(CheckFolder, TheEraseStepsFilesAndTempLogsInTheWay) {
    ScratchDir dir;
    WriteFile("MYLOG", CrLfLines({LogLine("BBS Q1ABC-1", 1), LogLine("BBS Q2XY", 2), LogLine("BBS Q3KLM", 3)}));
    WriteFile("Q1ABC", "old temp log\r\n");
    WriteFile("OTHER", "not a temp log\r\n");
    WriteFile("peld", "the program\n");
    WriteFile("KEEP.TXT", "has an extension\r\n");
    fs::create_directory("Q9DIR");
    fs::create_symlink("KEEP.TXT", "Q3KLM");
    CheckResult r = Check({"MYLOG"}, (dir.path() / "peld").string());

    std::vector<std::string> erased, kept;
    for (const EraseCandidate& c : r.folder_files) {
        if (c.fate == EraseFate::Erased) erased.push_back(c.name);
        if (c.fate == EraseFate::KeptOperatorFile) kept.push_back(c.name);
        if (c.fate == EraseFate::KeptProgram) {
            EXPECT_EQ(c.name, "peld");
        }
    }
    std::sort(erased.begin(), erased.end());
    EXPECT_EQ(erased, (std::vector<std::string>{"OTHER", "Q1ABC"}));
    EXPECT_EQ(kept, (std::vector<std::string>{"MYLOG"}));

    ASSERT_EQ(r.folder_findings.size(), 2u);
    EXPECT_EQ(r.folder_findings[0].effect, Effect::CountsWrong);
    EXPECT_TRUE(Holds(r.folder_findings[0].text, "\"Q1ABC\" is here already")) << r.folder_findings[0].text;
    EXPECT_EQ(r.folder_findings[1].effect, Effect::Stops);
    EXPECT_TRUE(Holds(r.folder_findings[1].text, "failure 75 at the temp log of \"Q3KLM\""))
        << r.folder_findings[1].text;
    EXPECT_FALSE(WouldGoThrough(r));
}

// A line of a log at a time of its own.
std::string At(const std::string& stamp, const std::string& event_and_call) {
    std::string line = LogLine(event_and_call, 0);
    return line.replace(0, 24, stamp);
}

// Two warnings that change no count: a connection across a restart, and one
// longer than 24 hours, each with the station, its start and end and what
// the run credits it with (the run's own rule: over two days and an hour, the
// days are not counted).
TEST(CheckWarnings, ConnectionsAcrossARestartOrLongerThanADay) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::vector<std::string> warnings;  // the texts' starts, in order
    };
    const std::string bbs = At("Mon Dec 20 10:00:00 2026", "BBS Q1ABC");
    const Case cases[] = {
        {"a plain connection", {bbs, At("Mon Dec 20 10:30:00 2026", "BYE Q1ABC")}, {}},
        {"across a restart",
         {bbs, At("Mon Dec 20 10:10:00 2026", "Rest  system restarted"), At("Mon Dec 20 11:05:00 2026", "BYE Q1ABC")},
         {"the connection of \"Q1ABC\" runs across a restart of the board (Rest at line 2)\n"
          "from Mon Dec 20 10:00:00 2026 (line 1) to Mon Dec 20 11:05:00 2026 (line 3), credited with 65 minutes"}},
        {"a restart after it ended",
         {bbs, At("Mon Dec 20 10:30:00 2026", "BYE Q1ABC"), At("Mon Dec 20 10:40:00 2026", "Rest  system restarted")},
         {}},
        {"longer than 24 hours",
         {bbs, At("Wed Dec 22 11:04:00 2026", "BYE Q1ABC")},
         {"the connection of \"Q1ABC\" lasts longer than 24 hours\n"
          "from Mon Dec 20 10:00:00 2026 (line 1) to Wed Dec 22 11:04:00 2026 (line 2), credited with 64 minutes"}},
        {"exactly 24 hours", {bbs, At("Tue Dec 21 10:00:00 2026", "BYE Q1ABC")}, {}},
        {"both, a BBS inside it passed over",
         {bbs, At("Mon Dec 20 12:00:00 2026", "Rest  system restarted"), At("Mon Dec 20 12:01:00 2026", "BBS Q1ABC"),
          At("Tue Dec 21 12:00:00 2026", "BYE Q1ABC")},
         {"the connection of \"Q1ABC\" runs across a restart", "the connection of \"Q1ABC\" lasts longer"}},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        WriteFile("DEC.LOG", CrLfLines(c.lines));
        CheckResult r = Check({"DEC.LOG"});
        std::vector<std::string> got;
        for (const Finding& f : r.files.at(0).findings) {
            EXPECT_EQ(f.effect, Effect::Warning) << c.what << ": " << f.text;
            got.push_back(f.text);
        }
        ASSERT_EQ(got.size(), c.warnings.size()) << c.what;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i].substr(0, c.warnings[i].size()), c.warnings[i]) << c.what;
        EXPECT_TRUE(WouldGoThrough(r)) << c.what;
    }

    // A connection goes on from one log of the pass to the next, as the
    // station's temp log does: its start is named with its file.
    ScratchDir dir;
    WriteFile("A.LOG", CrLfLines({bbs, At("Mon Dec 20 10:10:00 2026", "Rest  system restarted")}));
    WriteFile("B.LOG",
              CrLfLines({At("Mon Dec 20 10:20:00 2026", "BBS Q2XY"), At("Mon Dec 20 11:00:00 2026", "BYE Q1ABC")}));
    CheckResult two = Check({"A.LOG", "B.LOG"});
    ASSERT_EQ(two.files.at(1).findings.size(), 1u);
    EXPECT_EQ(two.files.at(1).findings[0].line, 2);
    EXPECT_TRUE(
        Holds(two.files.at(1).findings[0].text, "(Rest at A.LOG line 2)\nfrom Mon Dec 20 10:00:00 2026 (A.LOG line 1)"))
        << two.files.at(1).findings[0].text;
    const std::string text = CheckReportText(two);
    EXPECT_TRUE(Holds(text, "  line 2: warning: the connection of \"Q1ABC\" runs across")) << text;
    EXPECT_TRUE(Holds(text, "result: a run would go through, 1 warning\n")) << text;
    // Past the first five of a kind in a file, the rest are counted in one.
    std::vector<std::string> many;
    for (int i = 0; i < 7; ++i) {
        many.push_back(At("Mon Dec 20 10:00:00 2026", "BBS Q" + std::to_string(i) + "AB"));
        many.push_back(At("Mon Dec 20 10:01:00 2026", "Rest  system restarted"));
        many.push_back(At("Mon Dec 20 10:02:00 2026", "BYE Q" + std::to_string(i) + "AB"));
    }
    WriteFile("MANY.LOG", CrLfLines(many));
    const FileCheck counted = Check({"MANY.LOG"}).files.at(0);
    ASSERT_EQ(counted.findings.size(), 6u);
    EXPECT_EQ(counted.findings[5].line, 18);
    EXPECT_EQ(counted.findings[5].text,
              "2 more connections that run across a restart of the board, the first of them here");
}

// Short lines and lines without a valid stamp, by their line numbers (lines
// joined by an LF alone counted as the lines they are).
TEST(CheckLog, ShortLinesAndBadStampsByTheirLines) {
    ScratchDir dir;
    std::string bad = LogLine("BBS Q1ABC", 1);
    bad.replace(0, 3, "Xyz");
    WriteFile("DEC.LOG", CrLfLines({"short", LogLine("BBS Q1ABC", 1), "x", bad, "y", "z", "v", "w", bad}));
    const FileCheck f = Check({"DEC.LOG"}).files.at(0);
    ASSERT_EQ(f.findings.size(), 2u);
    EXPECT_EQ(f.findings[0].line, 1);
    EXPECT_TRUE(Holds(f.findings[0].text,
                      "6 short lines (under 40 characters), which a run shows and skips: "
                      "lines 1, 3, 5, 6, 7 and 1 more"))
        << f.findings[0].text;
    EXPECT_EQ(f.findings[1].line, 4);
    EXPECT_TRUE(Holds(f.findings[1].text, "2 lines without a valid time stamp in columns 1 to 24: lines 4 and 9"))
        << f.findings[1].text;

    WriteFile("MIXED.LOG", "short\r\n" + LogLine("BBS Q1ABC", 1) + "\r\nab\ncd\r\n" + LogLine("BBS Q2XY", 1) +
                               "\nmore\r\n" + LogLine("BBS X.LOG", 2) + "\r\n");
    const FileCheck m = Check({"MIXED.LOG"}).files.at(0);
    // "ab" joined to "cd" and "more" joined to Q2XY's line count as those
    // lines do: no finding of their own, but the lines after them are counted
    // as the lines they are.
    ASSERT_FALSE(m.findings.empty());
    EXPECT_EQ(m.findings[0].line, 7);
    ASSERT_EQ(m.refused.size(), 1u);
    EXPECT_EQ(m.refused[0].line, 7);
}

// What a plain batch would refuse of the logs together, as the check says
// it: lines that two logs hold, and logs named out of time order. Logs that
// only cover the same time share no lines and say nothing.
TEST(CheckLog, LogsThatShareLinesOrAreNamedOutOfTimeOrder) {
    // Records one a minute from 10:00 of Dec 20, `from` on, of one board.
    const auto minutes = [](int from, int count, const std::string& call) {
        std::vector<std::string> lines;
        for (int i = from; i < from + count; ++i) {
            char stamp[48];
            std::snprintf(stamp, sizeof stamp, "Sun Dec 20 %02d:%02d:00 2026", 10 + i / 60, i % 60);
            lines.push_back(At(stamp, "MSGI " + call + "     : " + std::to_string(1200 + i) + "  TN ALL"));
        }
        return CrLfLines(lines);
    };
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> logs;  // name, bytes, in the order named
        std::vector<std::string> findings;                      // the starts of the logs' findings
    };
    const Case cases[] = {
        {"rotated pieces oldest first",
         {{"A.LOG.1", minutes(0, 10, "Q1ABC")}, {"A.LOG", minutes(10, 10, "Q1ABC")}},
         {}},
        {"rotated pieces newest first",
         {{"A.LOG", minutes(10, 10, "Q1ABC")}, {"A.LOG.1", minutes(0, 10, "Q1ABC")}},
         {"the logs are not named in time order: A.LOG.1 begins at line 1 (Sun Dec 20 10:00:00 2026), before "
          "A.LOG at line 1 (Sun Dec 20 10:10:00 2026); in time order: A.LOG.1 A.LOG\npeld batch refuses them"}},
        {"an old copy beside the grown log",
         {{"OLD.LOG", minutes(0, 10, "Q1ABC")}, {"GROWN.LOG", minutes(0, 20, "Q1ABC")}},
         {"GROWN.LOG and OLD.LOG hold the same lines, from line 1 of GROWN.LOG and line 1 of OLD.LOG"}},
        {"two boards of the same hours",
         {{"B1.LOG", minutes(0, 20, "Q1ABC")}, {"B2.LOG", minutes(0, 20, "K7ONE")}},
         {}},
        {"a clock set back at a rotation",
         {{"A.LOG.1", minutes(0, 10, "Q1ABC")}, {"A.LOG", minutes(8, 10, "Q2XY")}},
         {}},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        std::vector<std::string> names;
        for (const auto& [name, bytes] : c.logs) {
            WriteFile(name, bytes);
            names.push_back(name);
        }
        const CheckResult r = Check(names);
        const std::vector<std::string> got = Texts(r.logs.findings);
        ASSERT_EQ(got.size(), c.findings.size()) << c.what << ": " << (got.empty() ? "" : got.front());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].substr(0, c.findings[i].size()), c.findings[i]) << c.what;
            EXPECT_EQ(r.logs.findings[i].effect, Effect::CountsWrong) << c.what;
        }
        EXPECT_EQ(WouldGoThrough(r), c.findings.empty()) << c.what;
    }
}

// The whole text of a small check, line for line.
TEST(CheckText, OneBlockPerFileThenThePassesTheFolderAndTheResult) {
    ScratchDir dir;
    std::string a = LogLine("BBS Q1ABC-1", 1), b = LogLine("BBS Q2XY", 2);
    a.replace(0, 24, "Sun Dec 01 00:01:02 2026");
    b.replace(0, 24, "Thu Dec 31 23:59:01 2026");
    WriteFile("DEC.LOG", CrLfLines({a, "short", b}));
    WriteFile("NOV.RPT", "\"START\"\r\n\"Q1ABC\",3,0,1,25,2,0,4,12,1,0\r\n\"END\",3,0,1,25,2,0,4,12,1,0\r\n");
    WriteFile("Q9OLD", "left over\r\n");
    CheckResult r = Check({"DEC.LOG", "NOV.RPT"});
    const std::string folder = r.folder;
    EXPECT_EQ(CheckReportText(r),
              "DEC.LOG: log\n"
              "  line ends: 3 CR LF\n"
              "  records: 3 (limit 100000 for the logs of one pass together)\n"
              "  stations: 2 (limit 100)\n"
              "  time stamps: Sun Dec 01 00:01:02 2026 to Thu Dec 31 23:59:01 2026\n"
              "  line 2: warning: 1 short line (under 40 characters), which a run shows and skips\n"
              "NOV.RPT: report file\n"
              "  line ends: 3 CR LF\n"
              "  records: 2 (limit 10000 for the report files of one cycle together)\n"
              "  stations: 1 (limit 100)\n"
              "logs together: 1 file, 3 records (limit 100000), 2 stations (limit 100)\n"
              "report files together: 1 file, 2 records (limit 10000), 1 station (limit 100)\n"
              "erase step in " +
                  folder +
                  " would delete 1 file besides the temp logs of the run: \"Q9OLD\"\n"
                  "result: a run would go through, 1 warning\n");

    // A callsign with a quote or a control character is shown escaped.
    EXPECT_EQ(QuotedText("A\"B\x1b"), "\"A\"B?\"");
    EXPECT_EQ(ShownText("x\ty"), "x?y");
}

}  // namespace
}  // namespace peld
