// The doubtful connections of a pass's logs, tallied by the log whose lines
// hold their BBS record, with the minutes the run credits them; stamps
// given as the log reader reads them, their names in any case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ingest/pass1.h"
#include "merge/connection_watch.h"
#include "support/log_lines.h"

namespace peld {
namespace {

std::string Rec(const std::string& stamp, const std::string& word) {
    return test::PadTo(stamp + " " + test::PadTo(word, 4) + " Q1ABC", 40);
}

TEST(ConnectionWatchTally, ByTheLogOfTheBbsRecordWithTheirCredit) {
    struct Line {
        const char* file;
        std::string record;
        bool station;
    };
    const std::vector<Line> lines = {
        // across a restart, ended in the next log: 50 minutes
        {"A.LOG", Rec("Mon Dec 21 10:00:00 2026", "BBS"), true},
        {"A.LOG", Rec("Mon Dec 21 10:20:00 2026", "Rest"), false},
        {"B.LOG", Rec("Mon Dec 21 10:50:00 2026", "BYE"), true},
        // over 24 hours, its stamps in capitals: credited 1 hour
        {"B.LOG", Rec("MON DEC 21 11:00:00 2026", "BBS"), true},
        {"B.LOG", Rec("TUE DEC 22 12:00:00 2026", "BYE"), true},
        // both: 24 hours and 5 minutes across a restart
        {"B.LOG", Rec("Tue Dec 22 13:00:00 2026", "BBS"), true},
        {"B.LOG", Rec("Tue Dec 22 14:00:00 2026", "Rest"), false},
        {"B.LOG", Rec("Wed Dec 23 13:05:00 2026", "BYE"), true},
        // neither
        {"B.LOG", Rec("Wed Dec 23 14:00:00 2026", "BBS"), true},
        {"B.LOG", Rec("Wed Dec 23 14:30:00 2026", "BYE"), true},
    };
    ConnectionWatch watch;
    std::vector<Finding> warnings;
    std::string file;
    long line = 0;
    for (const Line& l : lines) {
        if (l.file != file) {
            if (!file.empty()) watch.EndFile(warnings);
            file = l.file;
            watch.BeginFile(file);
        }
        watch.Record(l.record, l.station ? "Q1ABC" : "", StampTimeAnyCase(l.record), ++line, warnings);
    }
    watch.EndFile(warnings);
    const std::map<std::string, DoubtfulConnections> want = {
        {"A.LOG", {{1, 50}, {0, 0}}},
        {"B.LOG", {{1, 5}, {2, 65}}},
    };
    EXPECT_EQ(watch.Doubtful(), want);
    EXPECT_EQ(warnings.size(), 4u);  // each told, the connection of both kinds twice
}

}  // namespace
}  // namespace peld
