// What pass 1 makes of one record, the rule that SplitLog and peld check share.
#include <gtest/gtest.h>

#include <string>

#include "ingest/pass1.h"

namespace peld {
namespace {

TEST(RecordUse, ShortDroppedOrAStationsCallsignField) {
    const std::string stamp = "Mon Dec 20 10:00:09 2026 ";
    struct Case {
        std::string record;
        RecordUse use;
        std::string field;
    };
    const Case cases[] = {
        {stamp + "BBS Q1ABC-1   connected", RecordUse::Station, "Q1ABC-"},
        {stamp + "MSGI Q3KLM-1  : 1201  TN", RecordUse::Station, "Q3KLM-"},
        {stamp + "Rest  system restarted", RecordUse::Dropped, ""},
        {stamp + "Quit  by sysop ........", RecordUse::Dropped, ""},
        {stamp + "rest  is not Rest .....", RecordUse::Station, " is no"},  // case counts
        {stamp + "MSGIxxxxxxxxxxxxxxxxxxx", RecordUse::Dropped, ""},        // no blank in columns 27 to 40
        {stamp + "MSGIxxxxxxxxxx ", RecordUse::Station, ""},                // the blank in column 40
        {stamp + "BBS Q2XY......", RecordUse::ShortLine, ""},               // 39 characters
        {stamp + "BBS Q2XY........", RecordUse::Station, "Q2XY.."},
    };
    for (const Case& c : cases) {
        Pass1Record r = ClassifyRecord(c.record);
        EXPECT_EQ(r.use, c.use) << c.record;
        EXPECT_EQ(r.callsign_field, c.field) << c.record;
    }
}

}  // namespace
}  // namespace peld
