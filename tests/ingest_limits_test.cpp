// The limits as the man page tells them: its LIMITS section names each number
// of ingest/limits.h, so a limit changed in one place only is caught here.
#include <gtest/gtest.h>

#include <string>

#include "ingest/limits.h"
#include "support/scratch_dir.h"

namespace peld {
namespace {

std::string Number(float limit) { return std::to_string(static_cast<long>(limit)); }

TEST(Limits, TheManPageNamesEachLimitOfTheProgram) {
    const std::string page = test::ReadFile(std::string(PELD_SOURCE_DIR) + "/peld.1");
    ASSERT_NE(page.find(".SH LIMITS"), std::string::npos);
    const std::string limits = page.substr(page.find(".SH LIMITS"));
    for (const std::string& said : {
             ".B " + std::to_string(kMaxStations) + " stations",
             ".B " + Number(kLogRecordLimit) + " log lines",
             "and " + Number(kTempLogLineLimit) + " lines per temp log in pass 2",
             ".B " + Number(kMaxReportRecords) + " report records",
         })
        EXPECT_NE(limits.find(said), std::string::npos) << said;
}

}  // namespace
}  // namespace peld
