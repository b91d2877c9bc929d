/*
 * Checks the bytes of a written report file and the failures of writing one. Writer bundles the
 * channels and the table that WriteReportFile needs; a test fills the table, writes, and compares
 * the whole file or the failure number. The main channel must be closed afterwards in both cases.
 */
#include <gtest/gtest.h>

#include "errors/failure.h"
#include "ingest/station_table.h"
#include "os/file_channel.h"
#include "report/fold_minutes.h"
#include "report/report_format.h"
#include "support/failure_of.h"
#include "support/scratch_dir.h"

namespace peld {
namespace {

using test::ReadFile;
using test::ScratchDir;

// What the writer is given: the file channels and the table.
struct Writer {
    FileChannels files;
    StationTable stations;
    void Write(const std::string& name) { WriteReportFile(files, stations, name); }
};

TEST(ReportWriter, WorkedExampleByteForByte) {
    ScratchDir dir;
    Writer w;
    w.stations.stations.push_back(Station{"Q1ABC", {3, 0, 0, 85, 2, 0, 4, 12, 1, 0}});
    w.stations.stations.push_back(Station{"Q2XY", {1, 2, 0, 50, 0, 1, 0, 0, 0, 0}});
    w.stations.totals = {4, 2, 0, 135, 2, 1, 4, 12, 1, 0};
    // Folding comes before the writing: 85 minutes go out as 1,25 and the total of 135 as 2,15.
    FoldStationMinutes(w.stations);
    test::WriteFile("OUT.RPT", std::string(500, 'x'));  // replaced, not appended to
    w.Write("OUT.RPT");
    EXPECT_EQ(ReadFile("OUT.RPT"),
              "\"START\"\r\n"
              "\"Q1ABC\",3,0,1,25,2,0,4,12,1,0\r\n"
              "\"Q2XY\",1,2,0,50,0,1,0,0,0,0\r\n"
              "\"END\",4,2,2,15,2,1,4,12,1,0\r\n");
    EXPECT_EQ(Channel(w.files, kMainChannel).mode, ChannelMode::Closed);
}

TEST(ReportWriter, CompactNumbersAndCallsignsAsStored) {
    ScratchDir dir;
    Writer w;
    // Numbers carry at most seven digits: 12345678 is rounded to 1.234568E+07, while 1234567 stays
    // plain. A fraction has no zero before its point. Callsigns go out unchanged between quotes,
    // even with a blank or a comma inside.
    w.stations.stations.push_back(
        Station{"Q2XY 1", {-3, 1.5f, 0.5f, 10000000, 12345678, 1234567, 0.001f, -0.5f, 100000, 0}});
    w.stations.stations.push_back(Station{"", {}});
    w.stations.stations.push_back(Station{"A,B", {}});
    w.Write("OUT.RPT");
    EXPECT_EQ(ReadFile("OUT.RPT"),
              "\"START\"\r\n"
              "\"Q2XY 1\",-3,1.5,.5,1E+07,1.234568E+07,1234567,.001,-.5,100000,0\r\n"
              "\"\",0,0,0,0,0,0,0,0,0,0\r\n"
              "\"A,B\",0,0,0,0,0,0,0,0,0,0\r\n"
              "\"END\",0,0,0,0,0,0,0,0,0,0\r\n");
}

TEST(ReportWriter, EmptyTableAndFailures) {
    ScratchDir dir;
    Writer w;
    w.Write("OUT.RPT");
    EXPECT_EQ(ReadFile("OUT.RPT"), "\"START\"\r\n\"END\",0,0,0,0,0,0,0,0,0,0\r\n");

    // The same Writer is used for all three names, so a failed write must not leave its channel
    // open for the next.
    const std::pair<const char*, int> bad[] = {{"", 52}, {"NO/SUCH/DIR", 76}, {".", 75}};
    for (auto [name, number] : bad) {
        EXPECT_EQ(test::FailureOf([&] { w.Write(name); }), number) << name;
        EXPECT_EQ(Channel(w.files, kMainChannel).mode, ChannelMode::Closed);
    }
}

}  // namespace
}  // namespace peld
