// export --by period: one row per station and report file, each named by the
// period of its history (else by the file), as that file alone holds it.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "export/export_command.h"
#include "export/station_export.h"
#include "history/history_json.h"
#include "ingest/period.h"
#include "merge/held_numbers.h"
#include "os/sha256.h"
#include "support/test_run.h"

namespace peld {
namespace {

// Q1ABC twice in October (its minutes folded in that file alone: 1 h 10
// min), a callsign the station table normalises, a station of November
// alone, and a file without a history.
const char* kOct =
    "\"START\"\r\n\"Q1ABC\",1,0,0,50,1,0,0,0,0,0\r\n\"q2xy\",2,0,0,5,0,0,0,0,0,0\r\n"
    "\"Q1ABC\",1,0,0,20,0,0,0,0,0,0\r\n\"END\",4,0,0,75,1,0,0,0,0,0\r\n";
// Q2XY is in October's file too, so it must give a row for each file and one sum in the merge.
// Q3ZZ's half minute checks fractions: 2 h and 0.5 min make 120.5.
const char* kNov =
    "\"START\"\r\n\"Q2XY\",1,0,0,40,0,0,0,0,0,0\r\n\"Q3ZZ\",1,1,2,0.5,0,0,0,0,0,0\r\n"
    "\"END\",2,1,2,40.5,0,0,0,0,0,0\r\n";
const char* kOld = "\"START\"\r\n\"Q1ABC\",2,0,1,0,0,0,0,0,0,0\r\n\"END\",2,0,1,0,0,0,0,0,0,0\r\n";

// Builds the history entry for one month's log. With partial_from left empty the period is the
// whole month; a time there makes it partial, from that day on.
Source MonthLog(const char* name, const char* month, const char* first, const char* last,
                const char* partial_from = "") {
    Source s;
    s.kind = SourceKind::Log;
    s.name = name;
    s.size = 100;
    // A hash of the name, not of a log's bytes, as these tests write no log.
    s.sha256 = Sha256Hex(name);
    s.first = first;
    s.last = last;
    s.records = 10;
    s.period = ParseMonth(month);
    s.partial_from = partial_from;
    return s;
}

// Writes into the current folder, so a caller needs a ScratchDir in place first. Each history
// carries the hash of the very text written as its report, so both come from the same constant.
void WriteYear() {
    test::WriteFile("2026-10.RPT", kOct);
    test::WriteFile("2026-11.RPT", kNov);
    test::WriteFile("OLD.RPT", kOld);
    test::WriteFile(
        "2026-10.RPT.history",
        HistoryToJson({"2026-10.RPT",
                       Sha256Hex(kOct),
                       {MonthLog("OCT.LOG", "2026-10", "Wed Sep 30 22:00:00 2026", "Sun Nov 01 00:20:00 2026")}}));
    // The log runs on to 00:20 on Dec 1, but the expected label ends at the 30th: it follows the
    // period and partial_from, not the last record. October's label likewise shows nothing of its
    // times on Sep 30 and Nov 1.
    test::WriteFile("2026-11.RPT.history",
                    HistoryToJson({"2026-11.RPT",
                                   Sha256Hex(kNov),
                                   {MonthLog("NOV.LOG", "2026-11", "Thu Nov 12 09:00:00 2026",
                                             "Tue Dec 01 00:20:00 2026", "Thu Nov 12 09:00:00 2026")}}));
}

TEST(ExportByPeriod, EachFilesRowsNamedByItsPeriod) {
    test::ScratchDir dir;
    WriteYear();
    const CommandResult csv = RunExportCommand({"--by", "period", "2026-10.RPT", "2026-11.RPT", "OLD.RPT"});
    ASSERT_EQ(csv.status, kStatusDone) << csv.err;
    EXPECT_EQ(csv.err, "");
    // Rows follow the order of the files given, each file folded on its own: Q1ABC's 50 and 20
    // minutes of October become 1 h 10, or 70. OLD.RPT has no history, so its name fills the
    // PERIOD column.
    EXPECT_EQ(csv.out,
              "PERIOD,CALL,CONN,REJ'S,HRS,MNS,ST,SP,SB,FWD,KILLED,KT,MINUTES\r\n"
              "Oct 2026,Q1ABC,2,0,1,10,1,0,0,0,0,0,70\r\n"
              "Oct 2026,Q2XY,2,0,0,5,0,0,0,0,0,0,5\r\n"
              "Nov 12\u201330 2026 (partial),Q2XY,1,0,0,40,0,0,0,0,0,0,40\r\n"
              "Nov 12\u201330 2026 (partial),Q3ZZ,1,1,2,0.5,0,0,0,0,0,0,120.5\r\n"
              "OLD.RPT,Q1ABC,2,0,1,0,0,0,0,0,0,0,60\r\n");

    // The rows of a station add up to its row of the merge.
    const CommandResult merged = RunExportCommand({"2026-10.RPT", "2026-11.RPT", "OLD.RPT"});
    ASSERT_EQ(merged.status, kStatusDone) << merged.err;
    // Compared by plain equality further down, which works because these sums are exact in binary:
    // Q1ABC 4 and 130, Q2XY 3 and 45, Q3ZZ 1 and 120.5.
    std::map<std::string, std::pair<double, double>> sums;  // CONN and MINUTES by callsign
    // Adds the CONN and MINUTES of each row to its callsign's pair. CONN is the column after the
    // callsign and MINUTES the last, so only call_column differs between the two forms. Cells are
    // split at every comma, which works only while no field is quoted, as here.
    const auto add_rows = [](const std::string& text, std::size_t call_column,
                             std::map<std::string, std::pair<double, double>>& into) {
        std::istringstream lines(text);
        std::string line;
        std::getline(lines, line);  // the header
        while (std::getline(lines, line)) {
            std::vector<std::string> cells;
            std::istringstream row(line.substr(0, line.size() - 1));  // without its CR
            for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
            into[cells[call_column]].first += std::stod(cells[call_column + 1]);
            into[cells[call_column]].second += std::stod(cells.back());
        }
    };
    std::map<std::string, std::pair<double, double>> want;
    add_rows(csv.out, 1, sums);
    add_rows(merged.out, 0, want);
    EXPECT_EQ(sums, want);

    const CommandResult json = RunExportCommand({"--json", "--by=period", "2026-10.RPT", "OLD.RPT"});
    ASSERT_EQ(json.status, kStatusDone) << json.err;
    // Each period keeps its own stations and totals: October's 70 and 5 minutes add up to 75,
    // shown as 1 h 15. The report's name stands beside the period, and the two are equal for a
    // file without a history.
    EXPECT_EQ(json.out,
              "{\"format\":\"peld-export\",\"version\":1,\"by\":\"period\",\"reports\":[\"2026-10.RPT\",\"OLD.RPT\"],\n"
              "\"periods\":[\n"
              "{\"period\":\"Oct 2026\",\"report\":\"2026-10.RPT\",\"stations\":[\n"
              "{\"call\":\"Q1ABC\",\"conn\":2,\"rejs\":0,\"hrs\":1,\"mns\":10,\"st\":1,\"sp\":0,\"sb\":0,\"fwd\":0,"
              "\"killed\":0,\"kt\":0,\"minutes\":70},\n"
              "{\"call\":\"Q2XY\",\"conn\":2,\"rejs\":0,\"hrs\":0,\"mns\":5,\"st\":0,\"sp\":0,\"sb\":0,\"fwd\":0,"
              "\"killed\":0,\"kt\":0,\"minutes\":5}],\n"
              "\"totals\":{\"conn\":4,\"rejs\":0,\"hrs\":1,\"mns\":15,\"st\":1,\"sp\":0,\"sb\":0,\"fwd\":0,"
              "\"killed\":0,\"kt\":0,\"minutes\":75},\"activity\":null},\n"
              "{\"period\":\"OLD.RPT\",\"report\":\"OLD.RPT\",\"stations\":[\n"
              "{\"call\":\"Q1ABC\",\"conn\":2,\"rejs\":0,\"hrs\":1,\"mns\":0,\"st\":0,\"sp\":0,\"sb\":0,\"fwd\":0,"
              "\"killed\":0,\"kt\":0,\"minutes\":60}],\n"
              "\"totals\":{\"conn\":2,\"rejs\":0,\"hrs\":1,\"mns\":0,\"st\":0,\"sp\":0,\"sb\":0,\"fwd\":0,"
              "\"killed\":0,\"kt\":0,\"minutes\":60},\"activity\":null}]}\n");

    // By station, as without --by.
    EXPECT_EQ(RunExportCommand({"--by", "station", "2026-10.RPT", "2026-11.RPT", "OLD.RPT"}).out, merged.out);
}

TEST(ExportByPeriod, WrongCommandLinesNameTheArgument) {
    test::ScratchDir dir;
    WriteYear();
    struct Case {
        std::vector<std::string> args;
        const char* error;  // the first line of standard error
    };
    // The value is matched by case, so Period is refused, and a second --by is refused even when
    // its value is a valid one.
    const std::vector<Case> cases = {
        {{"--by", "day", "2026-10.RPT"}, "peld: --by 'day' is neither station nor period"},
        {{"--by=Period", "2026-10.RPT"}, "peld: --by 'Period' is neither station nor period"},
        {{"--by", "period", "--by", "station", "2026-10.RPT"}, "peld: option '--by' given twice"},
        {{"2026-10.RPT", "--by"}, "peld: option '--by' needs a value"},
    };
    for (const Case& c : cases) {
        const CommandResult r = RunExportCommand(c.args);
        EXPECT_EQ(r.status, kStatusUsage) << c.error;
        // Only the first line is compared; with no line end in the text, find gives npos and
        // substr takes it whole.
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.error);
        EXPECT_EQ(r.out, "");
    }
}

// A period's cell is text from a history or a file's name: no control
// reaches the terminal, and no spreadsheet takes it as a formula.
TEST(ExportByPeriod, PeriodCellsAreTextAndOrderedAsTheFiles) {
    StationTable one;
    one.stations.push_back({"Q1ABC", {}});
    struct Case {
        const char* name;
        const char* cell;
    };
    // A leading = or - gets an apostrophe in front, a comma brings quotes, and the ESC that would
    // start a screen-clearing sequence becomes a question mark while the rest of the name stays.
    const std::vector<Case> cases = {
        {"Oct 2026", "Oct 2026"},      {"=HYPERLINK(1).RPT", "'=HYPERLINK(1).RPT"},
        {"-x.RPT", "'-x.RPT"},         {"A,B.RPT", "\"A,B.RPT\""},
        {"\x1b[2JX.RPT", "?[2JX.RPT"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CsvText(c.name), c.cell) << c.name;
        EXPECT_EQ(PeriodsCsv({{c.name, "R", one}}),
                  std::string("PERIOD,CALL,CONN,REJ'S,HRS,MNS,ST,SP,SB,FWD,KILLED,KT,MINUTES\r\n") + c.cell +
                      ",Q1ABC,0,0,0,0,0,0,0,0,0,0,0\r\n");
    }
    // With no files the CSV is still its header, and the JSON still a complete document with empty
    // lists.
    EXPECT_EQ(PeriodsCsv({}), "PERIOD,CALL,CONN,REJ'S,HRS,MNS,ST,SP,SB,FWD,KILLED,KT,MINUTES\r\n");
    EXPECT_EQ(PeriodsJson({}),
              "{\"format\":\"peld-export\",\"version\":1,\"by\":\"period\",\"reports\":[],\n\"periods\":[]}\n");
}

}  // namespace
}  // namespace peld
