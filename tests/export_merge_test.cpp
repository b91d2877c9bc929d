// The stations of export and page: the report files merged as a report cycle
// merges them, and every file that is not a report file refused by name.
#include <gtest/gtest.h>

#include <tuple>

#include "export/export_command.h"
#include "history/history_json.h"
#include "merge/held_numbers.h"
#include "merge/merged_reports.h"
#include "os/sha256.h"
#include "page/page_command.h"
#include "report/report_items.h"
#include "support/test_run.h"

namespace peld {
namespace {

std::string Rpt(const std::string& body) { return "\"START\"\r\n" + body + "\"END\""; }

// Minutes above 60 in the stations and the totals, a callsign that the
// station table normalises (lower case, " P"), and stations shared by files.
const char* kA =
    "\"START\"\r\n\"Q1ABC\",3,0,1,25,2,0,4,12,1,0\r\n\"q2xy\",1,2,0,50,0,1,0,0,0,0\r\n"
    "\"END\",4,2,1,75,2,1,4,12,1,0\r\n";
const char* kB =
    "junk before,\"START\"\r\n\"Q2XY\",2,0,0,40,1,1,1,1,1,1\r\n\"Q3ZZ P\",1,0,0,.5,0,0,0,0,0,0\r\n"
    "\"END\",3,0,0,40.5,1,1,1,1,1,1\r\n";

TEST(MergedReports, TheSameStationsAsAReportCycleOnTheSameFiles) {
    test::ScratchDir dir;
    test::WriteFile("A.RPT", kA);
    test::WriteFile("B.RPT", kB);
    test::RunResult cycle = test::RunScripted({"OUT.RPT", "R", "A.RPT", "Y", "B.RPT", "N", "N", "N", "N"});
    ASSERT_EQ(cycle.status, 0) << test::ScreenText(*cycle.state);
    const StationTable& want = cycle.state->stations;
    ASSERT_EQ(want.stations.size(), 3u);

    MergedReports m = LoadReports({"A.RPT", "B.RPT"});
    ASSERT_EQ(m.error, "");
    EXPECT_TRUE(m.warnings.empty());
    ASSERT_EQ(m.merged.stations.size(), want.stations.size());
    for (std::size_t i = 0; i < want.stations.size(); ++i) {
        EXPECT_EQ(m.merged.stations[i].callsign, want.stations[i].callsign);
        EXPECT_EQ(m.merged.stations[i].counters, want.stations[i].counters) << want.stations[i].callsign;
    }
    EXPECT_EQ(m.merged.totals, want.totals);
    EXPECT_EQ(m.merged.totals[kHrs], 2);  // 1 h 75 min and 40.5 min, folded on their own
    EXPECT_EQ(m.merged.totals[kMns], 55.5f);

    // Each file's part, for the page's periods: its totals folded on their
    // own, its stations, and each station's connect time in it.
    StationPeriods periods;
    ASSERT_EQ(LoadPeriods({"A.RPT", "B.RPT"}, periods), "");
    ASSERT_EQ(periods.FileCount(), 2u);
    EXPECT_EQ(periods.FileStations(0), 2);
    EXPECT_EQ(periods.FileTotals(0)[kHrs], 2);
    EXPECT_EQ(periods.FileTotals(0)[kMns], 15);
    EXPECT_EQ(periods.FileStations(1), 2);
    EXPECT_EQ(periods.FileTotals(1)[kMns], 40.5f);
    struct Seen {
        int station;
        std::vector<std::uint32_t> files;
        float hours, minutes;  // in its last file
    };
    for (const Seen& s : std::vector<Seen>{{1, {0}, 1, 25}, {2, {0, 1}, 0, 40}, {3, {1}, 0, 0.5f}}) {
        const std::vector<PeriodTime>& times = periods.Times(s.station);
        std::vector<std::uint32_t> files;
        for (const PeriodTime& t : times) files.push_back(t.file);
        EXPECT_EQ(files, s.files) << s.station;
        ASSERT_FALSE(times.empty());
        EXPECT_EQ(times.back().hours, s.hours) << s.station;
        EXPECT_EQ(times.back().minutes, s.minutes) << s.station;
    }
    EXPECT_TRUE(periods.Times(4).empty());

    // Read again keeping the times of station 2 alone: every station is still
    // seen from its first file to its last, and each file's part is the same.
    StationPeriods kept;
    kept.KeepTimesOf({2});
    ASSERT_EQ(LoadPeriods({"A.RPT", "B.RPT"}, kept), "");
    EXPECT_TRUE(kept.Times(1).empty());
    EXPECT_EQ(kept.Times(2).size(), 2u);
    EXPECT_TRUE(kept.Times(3).empty());
    for (const auto& [station, first, last] :
         std::vector<std::tuple<int, std::uint32_t, std::uint32_t>>{{1, 0, 0}, {2, 0, 1}, {3, 1, 1}}) {
        ASSERT_TRUE(kept.Seen(station)) << station;
        EXPECT_EQ(kept.Seen(station)->first, first) << station;
        EXPECT_EQ(kept.Seen(station)->last, last) << station;
    }
    EXPECT_FALSE(kept.Seen(4));
    for (std::size_t f = 0; f < 2; ++f) {
        EXPECT_EQ(kept.FileStations(f), periods.FileStations(f));
        EXPECT_EQ(kept.FileTotals(f), periods.FileTotals(f));
    }
}

TEST(MergedReports, FilesThatAreNotReportFilesAreRefusedByName) {
    test::ScratchDir dir;
    test::WriteFile("GOOD.RPT", kA);
    struct Case {
        const char* what;
        std::string bytes;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"empty", "", "BAD.RPT is not a report file (no \"START\" ... \"END\" block in it)"},
        {"a log", "Mon Dec 20 10:00:09 2026 BBS Q3KLM-1   connected on port 1 ......\r\n",
         "BAD.RPT is not a report file (no \"START\" ... \"END\" block in it)"},
        {"no END after its stations", "\"START\"\r\n\"Q1\",1,2,3,4,5,6,7,8,9,10\r\n",
         "BAD.RPT is not a report file (its last block has no \"END\" line)"},
        {"cut inside a record", "\"START\"\r\n\"Q1\",1,2,3\r\n",
         "BAD.RPT is not a report file (error 62 INPUT PAST END)"},
        {"a number beyond single precision", Rpt("\"Q1\",1E+39,0,0,0,0,0,0,0,0,0\r\n") + ",0,0,0,0,0,0,0,0,0,0\r\n",
         "BAD.RPT is not a report file (error 6 OVERFLOW)"},
    };
    for (const Case& c : cases) {
        test::WriteFile("BAD.RPT", c.bytes);
        MergedReports m = LoadReports({"GOOD.RPT", "BAD.RPT"});
        EXPECT_EQ(m.error, c.error) << c.what;
        StationPeriods periods;
        EXPECT_EQ(LoadPeriods({"GOOD.RPT", "BAD.RPT"}, periods), c.error) << c.what;
    }
    MergedReports missing = LoadReports({"GOOD.RPT", "NONE.RPT"});
    EXPECT_EQ(missing.error, "NONE.RPT cannot be read: No such file or directory");
}

// A year: more stations than a report cycle holds (100) and more records
// (10000), merged whole. Each file holds 150 stations, 50 of them new.
TEST(MergedReports, AYearBeyondTheLimitsOfACycle) {
    test::ScratchDir dir;
    std::vector<std::string> names;
    for (int f = 0; f < 70; ++f) {
        std::string body = "\"START\"\r\n";
        for (int j = 0; j < 150; ++j) body += "\"S" + std::to_string(f * 50 + j) + "\",1,0,0,30,1,0,0,0,0,0\r\n";
        body += "\"END\",150,0,0,4500,150,0,0,0,0,0\r\n";
        names.push_back("M" + std::to_string(f) + ".RPT");
        test::WriteFile(names.back(), body);
    }
    MergedReports m = LoadReports(names);
    ASSERT_EQ(m.error, "");
    ASSERT_EQ(m.merged.stations.size(), 69u * 50 + 150);
    EXPECT_EQ(m.merged.stations[0].callsign, "S0");
    EXPECT_EQ(m.merged.stations[0].counters[kConn], 1);
    EXPECT_EQ(m.merged.stations[100].counters[kConn], 3);  // in the first three files
    EXPECT_EQ(m.merged.stations[100].counters[kHrs], 1);   // 90 minutes, folded
    EXPECT_EQ(m.merged.stations[100].counters[kMns], 30);
    EXPECT_EQ(m.merged.totals[kConn], 70 * 150);
    EXPECT_EQ(m.merged.totals[kHrs], 70 * 75);
}

// The exports show what the report cycle on the same files writes, to the
// last digit: sums beyond seven digits are rounded through the report file's
// number form, fractions come out short, MINUTES is 60 x HRS + MNS of them.
TEST(MergedReports, TheExportShowsWhatTheCycleWrites) {
    test::ScratchDir dir;
    test::WriteFile("A.RPT",
                    "\"START\"\r\n\"Q1ABC\",16777215,0,4,50.8,2,0,4,12,1,0\r\n\"Q2XY\",1,2,0,0.3,0,1,0,0,0,0\r\n"
                    "\"END\",16777216,2,4,51.1,2,1,4,12,1,0\r\n");
    test::WriteFile(
        "B.RPT", "\"START\"\r\n\"Q1ABC\",16777217,0,1,30.7,1,1,1,1,1,1\r\n\"END\",16777217,0,1,30.7,1,1,1,1,1,1\r\n");
    test::RunResult cycle = test::RunScripted({"OUT.RPT", "R", "A.RPT", "Y", "B.RPT", "N", "N", "N", "N"});
    ASSERT_EQ(cycle.status, 0) << test::ScreenText(*cycle.state);

    // The cycle's report file, each value read back and shown shortest.
    std::vector<std::string> want;
    std::string rpt = test::ReadFile("OUT.RPT");
    for (std::size_t at = 0; (at = rpt.find("\r\n", at)) != std::string::npos && at + 2 < rpt.size();) {
        std::size_t end = rpt.find("\r\n", at + 2);
        std::string line = rpt.substr(at + 2, end - at - 2);
        at = end;
        if (line.rfind("\"END\"", 0) == 0) break;
        std::string row = line.substr(1, line.find('"', 1) - 1);
        Counters c{};
        std::size_t k = 0;
        for (std::size_t p = line.find(',', 1); p != std::string::npos && k < c.size(); p = line.find(',', p + 1))
            c[k++] = ParseNumberText(line.substr(p + 1, line.find(',', p + 1) - p - 1));
        for (float v : c) row += "," + ExactNumber(v);
        want.push_back(row + "," + ConnectMinutesText(c));
    }
    ASSERT_EQ(want.size(), 2u) << rpt;
    EXPECT_EQ(want[0], "Q1ABC,33554430,0,6,21.5,3,1,5,13,2,1,381.5") << rpt;
    EXPECT_EQ(want[1], "Q2XY,1,2,0,0.3,0,1,0,0,0,0,0.3");

    CommandResult csv = RunExportCommand({"A.RPT", "B.RPT"});
    ASSERT_EQ(csv.status, kStatusDone) << csv.err;
    EXPECT_EQ(csv.out,
              "CALL,CONN,REJ'S,HRS,MNS,ST,SP,SB,FWD,KILLED,KT,MINUTES\r\n" + want[0] + "\r\n" + want[1] + "\r\n");
    CommandResult json = RunExportCommand({"--json", "A.RPT", "B.RPT"});
    EXPECT_NE(json.out.find("\"conn\":33554430,"), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"mns\":21.5,"), std::string::npos) << json.out;

    // The page shows the same values.
    CommandResult page = RunPageCommand({"-o", "P.html", "A.RPT", "B.RPT"});
    ASSERT_EQ(page.status, kStatusDone) << page.err;
    const std::string html = test::ReadFile("P.html");
    EXPECT_NE(html.find("<th scope=\"row\">Q1ABC</th><td>33554430</td><td>0</td><td>6</td><td>21.5</td>"),
              std::string::npos);
    EXPECT_NE(html.find("<td>381.5</td>"), std::string::npos);
    EXPECT_NE(html.find("6 h 21.5 min"), std::string::npos);
}

TEST(MergedReports, HistoriesBesideTheFiles) {
    test::ScratchDir dir;
    test::WriteFile("A.RPT", kA);
    test::WriteFile("B.RPT", kB);
    Source dec;
    dec.kind = SourceKind::Log;
    dec.name = "DEC.LOG";
    dec.size = 10;
    dec.sha256 = Sha256Hex("dec");

    // A's history is its own; B's describes an older B; both hold DEC.LOG.
    test::WriteFile("A.RPT.history", HistoryToJson({"A.RPT", Sha256Hex(kA), {dec}}));
    test::WriteFile("B.RPT.history", HistoryToJson({"B.RPT", Sha256Hex("older"), {dec}}));
    // Each file's history is handed to the caller, in order, as it is looked up.
    std::vector<HistoryState> states;
    MergedReports m = LoadReports({"A.RPT", "B.RPT"}, {}, [&](std::size_t k, const HistoryLookup& h) {
        EXPECT_EQ(k, states.size());
        states.push_back(h.state);
    });
    ASSERT_TRUE(m.Loaded()) << m.error;
    EXPECT_EQ(states, (std::vector<HistoryState>{HistoryState::Used, HistoryState::Stale}));
    ASSERT_EQ(m.warnings.size(), 1u);
    EXPECT_EQ(m.warnings[0], "B.RPT.history describes another version of B.RPT; it counts as one source itself");

    // The same month twice is refused as a batch refuses it; --allow-twice
    // counts it as a cycle counts it, and says so.
    test::WriteFile("B.RPT.history", HistoryToJson({"B.RPT", Sha256Hex(kB), {dec}}));
    m = LoadReports({"A.RPT", "B.RPT"});
    EXPECT_EQ(m.error, "");
    EXPECT_EQ(m.refused, (std::vector<std::string>{"DEC.LOG is counted twice: in A.RPT (its history), and in B.RPT "
                                                   "(its history) (--allow-twice counts it again)"}));
    m = LoadReports({"A.RPT", "B.RPT"}, {.twice = true});
    ASSERT_TRUE(m.Loaded());
    EXPECT_EQ(m.warnings, (std::vector<std::string>{"--allow-twice: counting it again: DEC.LOG is counted twice: in "
                                                    "A.RPT (its history), and in B.RPT (its history)"}));
    EXPECT_EQ(m.merged.totals[kConn], 7);

    // Every file counted more than once is said, each once with all its
    // places: B given again under another name is B once more.
    Source nov = dec;
    nov.name = "NOV.LOG";
    nov.sha256 = Sha256Hex("nov");
    test::WriteFile("A.RPT.history", HistoryToJson({"A.RPT", Sha256Hex(kA), {dec, nov}}));
    test::WriteFile("B.RPT.history", HistoryToJson({"B.RPT", Sha256Hex(kB), {dec, nov}}));
    m = LoadReports({"A.RPT", "B.RPT", "./B.RPT"});
    EXPECT_EQ(m.refused,
              (std::vector<std::string>{
                  "DEC.LOG is counted twice: in A.RPT (its history), and in B.RPT (its history) (--allow-twice "
                  "counts it again)",
                  "NOV.LOG is counted twice: in A.RPT (its history), and in B.RPT (its history) (--allow-twice "
                  "counts it again)",
                  "B.RPT is counted twice: given as input, and as ./B.RPT given as input (--allow-twice counts it "
                  "again)",
              }));
    m = LoadReports({"A.RPT", "B.RPT", "A.RPT"});
    ASSERT_EQ(m.refused.size(), 3u);
    EXPECT_EQ(m.refused[0],
              "A.RPT is counted twice: given as input, and given as input again (--allow-twice counts "
              "it again)");

    test::WriteFile("B.RPT.history", "{\"format\":\"peld-history\",\"version\":1,\"report\":");
    m = LoadReports({"A.RPT", "B.RPT"});
    EXPECT_EQ(m.error.rfind("B.RPT.history cannot be used: it is not JSON: ", 0), 0u) << m.error;
}

// The reading of a file's records takes its digest too: of all its bytes, past
// the Ctrl-Z at which its records end. A history that cannot be used is said
// before what the records of any file hold.
TEST(MergedReports, AFileIsKnownByAllItsBytesAndItsHistorySaidFirst) {
    test::ScratchDir dir;
    const std::string a = std::string(kA) + "\x1A" + "what follows the end";
    test::WriteFile("A.RPT", a);
    Source dec;
    dec.kind = SourceKind::Log;
    dec.name = "DEC.LOG";
    dec.size = 10;
    dec.sha256 = Sha256Hex("dec");
    test::WriteFile("A.RPT.history", HistoryToJson({"A.RPT", Sha256Hex(a), {dec}}));
    std::vector<HistoryState> states;
    MergedReports m =
        LoadReports({"A.RPT"}, {}, [&](std::size_t, const HistoryLookup& h) { states.push_back(h.state); });
    ASSERT_TRUE(m.Loaded()) << m.error;
    EXPECT_EQ(states, std::vector<HistoryState>{HistoryState::Used});

    test::WriteFile("BAD.RPT", "");
    test::WriteFile("B.RPT", kB);
    test::WriteFile("B.RPT.history", "{");
    for (const std::vector<std::string>& names :
         {std::vector<std::string>{"BAD.RPT", "B.RPT"}, std::vector<std::string>{"B.RPT", "BAD.RPT"}}) {
        m = LoadReports(names);
        EXPECT_EQ(m.error.rfind("B.RPT.history cannot be used: ", 0), 0u) << m.error;
    }
}

}  // namespace
}  // namespace peld

namespace peld {
namespace {

Source MonthOf(const char* name, const char* sha, const char* first, const char* last) {
    Source s;
    s.kind = SourceKind::Log;
    s.name = name;
    s.size = 100;
    s.sha256 = Sha256Hex(sha);
    s.first = first;
    s.last = last;
    s.records = 10;
    return s;
}

// Counters that are no number and sources that cover the same time are
// refused as a batch refuses them; each option merges them all the same,
// said as a warning, with the counts of a cycle.
TEST(MergedReports, WhatABatchRefusesUnlessAllowed) {
    test::ScratchDir dir;
    test::WriteFile("A.RPT", kA);
    test::WriteFile("N.RPT", "\"START\"\r\n\"Q1ABC\",1,nan,0,5,0,0,0,0,0,inf\r\n\"END\",1,0,0,5,0,0,0,0,0,0\r\n");
    test::WriteFile("C.RPT", kB);
    const Source one = MonthOf("ONE.LOG", "one", "Sun Nov 01 00:01:00 2026", "Fri Nov 20 12:00:00 2026");
    const Source two = MonthOf("TWO.LOG", "two", "Tue Nov 10 00:01:00 2026", "Mon Nov 30 12:00:00 2026");
    test::WriteFile("A.RPT.history", HistoryToJson({"A.RPT", Sha256Hex(kA), {one}}));
    test::WriteFile("C.RPT.history", HistoryToJson({"C.RPT", Sha256Hex(kB), {two}}));
    const std::string finding =
        "line 2: would count wrongly: a counter that is not a number: \"nan\" (REJ'S of \"Q1ABC\"), and 1 more after "
        "it";
    const std::string not_a_number = "N.RPT: " + finding;
    const std::string overlap =
        "ONE.LOG in A.RPT and TWO.LOG in C.RPT overlap on 2026-11-10 to 2026-11-20: those days are counted twice";
    const struct {
        const char* what;
        std::vector<std::string> names;
        MergeAllowed allowed;
        std::vector<std::string> refused;
        std::vector<std::string> warnings;
    } cases[] = {
        {"no number",
         {"A.RPT", "N.RPT"},
         {},
         {not_a_number, "    a run reads such a counter as 0",
          "refused before any work: a run would count N.RPT wrongly; --force runs it anyway"},
         {}},
        {"no number, --force",
         {"A.RPT", "N.RPT"},
         {.force = true},
         {},
         {"--force: running N.RPT all the same: " + finding}},
        {"no number, the other options", {"A.RPT", "N.RPT"}, {.twice = true, .overlap = true}, {not_a_number}, {}},
        {"overlap", {"A.RPT", "C.RPT"}, {}, {overlap + " (--allow-overlap counts them anyway)"}, {}},
        {"overlap, --allow-overlap",
         {"A.RPT", "C.RPT"},
         {.overlap = true},
         {},
         {"--allow-overlap: counting them anyway: " + overlap}},
        {"apart", {"A.RPT"}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        const MergedReports m = LoadReports(c.names, c.allowed);
        EXPECT_EQ(m.error, "") << c.what;
        // The first lines are enough to tell a refusal apart.
        ASSERT_LE(c.refused.size(), m.refused.size()) << c.what;
        EXPECT_EQ(std::vector<std::string>(m.refused.begin(),
                                           m.refused.begin() + static_cast<std::ptrdiff_t>(c.refused.size())),
                  c.refused)
            << c.what;
        EXPECT_EQ(m.Loaded(), c.refused.empty()) << c.what;
        EXPECT_EQ(m.warnings, c.warnings) << c.what;
    }
    // Read as 0, as a cycle reads it.
    EXPECT_EQ(LoadReports({"N.RPT"}, {.force = true}).merged.totals[kConn], 1);
}

}  // namespace
}  // namespace peld
