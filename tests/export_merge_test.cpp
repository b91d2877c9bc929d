// The stations of export and page: the report files merged as a report cycle
// merges them, and every file that is not a report file refused by name.
#include <gtest/gtest.h>

#include "export/merged_reports.h"
#include "history/history_json.h"
#include "os/sha256.h"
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

    MergedReports m = LoadReports({"A.RPT", "B.RPT"}, true);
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

    // Each file by itself, for the page's periods.
    ASSERT_EQ(m.files.size(), 2u);
    EXPECT_EQ(m.files[0].source.sha256, Sha256Hex(kA));
    EXPECT_EQ(m.files[0].history.state, HistoryState::None);
    EXPECT_EQ(m.files[0].table.stations.size(), 2u);
    EXPECT_EQ(m.files[0].table.totals[kHrs], 2);
    EXPECT_EQ(m.files[0].table.totals[kMns], 15);
    EXPECT_EQ(m.files[1].table.stations.size(), 2u);
    EXPECT_EQ(m.files[1].table.stations[1].callsign, "Q3ZZ");
}

TEST(MergedReports, FilesThatAreNotReportFilesAreRefusedByName) {
    test::ScratchDir dir;
    test::WriteFile("GOOD.RPT", kA);
    std::string many;
    for (int i = 0; i < 99; ++i) many += "\"S" + std::to_string(i) + "\",1,0,0,0,0,0,0,0,0,0\r\n";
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
        {"past 100 stations with the good one", Rpt(many) + ",0,0,0,0,0,0,0,0,0,0\r\n",
         "BAD.RPT takes the merged files past 100 stations (error 9 TOO MANY STATIONS)"},
    };
    for (const Case& c : cases) {
        test::WriteFile("BAD.RPT", c.bytes);
        MergedReports m = LoadReports({"GOOD.RPT", "BAD.RPT"}, true);
        EXPECT_EQ(m.error, c.error) << c.what;
    }
    MergedReports missing = LoadReports({"GOOD.RPT", "NONE.RPT"}, false);
    EXPECT_EQ(missing.error, "NONE.RPT cannot be read: No such file or directory");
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
    MergedReports m = LoadReports({"A.RPT", "B.RPT"}, false);
    ASSERT_EQ(m.error, "");
    EXPECT_EQ(m.files[0].history.state, HistoryState::Used);
    EXPECT_EQ(m.files[1].history.state, HistoryState::Stale);
    ASSERT_EQ(m.warnings.size(), 1u);
    EXPECT_EQ(m.warnings[0], "B.RPT.history describes another version of B.RPT; it counts as one source itself");

    // The same month twice: said, and still counted as a cycle counts it.
    test::WriteFile("B.RPT.history", HistoryToJson({"B.RPT", Sha256Hex(kB), {dec}}));
    m = LoadReports({"A.RPT", "B.RPT"}, false);
    ASSERT_EQ(m.error, "");
    ASSERT_EQ(m.warnings.size(), 1u);
    EXPECT_EQ(m.warnings[0], "DEC.LOG is counted twice: in A.RPT (its history), and in B.RPT (its history)");
    EXPECT_EQ(m.merged.totals[kConn], 7);

    // Every file counted more than once is said, each once with all its
    // places: B given again under another name is B once more.
    Source nov = dec;
    nov.name = "NOV.LOG";
    nov.sha256 = Sha256Hex("nov");
    test::WriteFile("A.RPT.history", HistoryToJson({"A.RPT", Sha256Hex(kA), {dec, nov}}));
    test::WriteFile("B.RPT.history", HistoryToJson({"B.RPT", Sha256Hex(kB), {dec, nov}}));
    m = LoadReports({"A.RPT", "B.RPT", "./B.RPT"}, false);
    ASSERT_EQ(m.error, "");
    EXPECT_EQ(m.warnings, (std::vector<std::string>{
                              "DEC.LOG is counted twice: in A.RPT (its history), and in B.RPT (its history)",
                              "NOV.LOG is counted twice: in A.RPT (its history), and in B.RPT (its history)",
                              "B.RPT is counted twice: given as input, and as ./B.RPT given as input",
                          }));
    m = LoadReports({"A.RPT", "B.RPT", "A.RPT"}, false);
    ASSERT_EQ(m.warnings.size(), 3u);
    EXPECT_EQ(m.warnings[0], "A.RPT is counted twice: given as input, and given as input again");

    test::WriteFile("B.RPT.history", "{\"format\":\"peld-history\",\"version\":1,\"report\":");
    m = LoadReports({"A.RPT", "B.RPT"}, false);
    EXPECT_EQ(m.error.rfind("B.RPT.history cannot be used: it is not JSON: ", 0), 0u) << m.error;
}

}  // namespace
}  // namespace peld
