// The period's lines of a run of logs: the period options, and the records
// copied out of the logs unchanged with each log's share.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "errors/failure.h"
#include "ingest/period_lines.h"
#include "ingest/period_options.h"
#include "os/file_channel.h"
#include "os/sha256.h"
#include "support/scratch_dir.h"

namespace peld {
namespace {

TEST(PeriodOptions, ThePeriodOrTheArgumentNamed) {
    const struct {
        std::vector<std::string> args;
        const char* period;  // PeriodText, "" none
        const char* error;   // a part of the error, "" none
    } cases[] = {
        {{"A.LOG"}, "", ""},
        {{"--month", "2026-11", "A.LOG"}, "2026-11", ""},
        {{"--month=2024-02"}, "2024-02", ""},
        {{"--from", "2026-11-03", "--to", "2026-11-20"}, "2026-11-03 to 2026-11-20", ""},
        {{"--from", "2026-11-03"}, "2026-11-03 to the end", ""},
        {{"--to", "2026-11-30"}, "the start to 2026-11-30", ""},
        {{"--from", "2026-11-01", "--to", "2026-11-30"}, "2026-11", ""},
        {{"--from", "2026-11-20", "--to", "2026-11-20"}, "2026-11-20 to 2026-11-20", ""},
        {{"--month", "2026-13"}, "", "--month '2026-13' is no month"},
        {{"--month", "2026-1"}, "", "--month '2026-1' is no month"},
        {{"--from", "2026-02-30"}, "", "--from '2026-02-30' is no day"},
        {{"--to", "2025-02-29"}, "", "--to '2025-02-29' is no day"},
        {{"--from", "2026-11-21", "--to", "2026-11-20"}, "", "--from 2026-11-21 is after --to 2026-11-20"},
        {{"--month", "2026-11", "--from", "2026-11-02"}, "", "--month cannot be given with --from"},
        {{"--to", "2026-11-02", "--month", "2026-11"}, "", "--month cannot be given with --to"},
    };
    for (const auto& c : cases) {
        const CommandLine line = ParseCommandLine(c.args, PeriodOptions(), true);
        ASSERT_EQ(line.error, "");
        const PeriodChoice choice = PeriodOfCommandLine(line);
        EXPECT_NE(choice.error.find(c.error), std::string::npos) << c.args[0] << ": " << choice.error;
        EXPECT_EQ(choice.error.empty(), *c.error == '\0') << c.args[0];
        EXPECT_EQ(choice.period ? PeriodText(*choice.period) : "", c.period) << c.args[0];
    }
}

std::string Rec(const char* stamp, const char* rest) { return std::string(stamp) + " " + rest; }

TEST(CopyPeriod, TakesTheRecordsOfThePeriodUnchangedWithEachLogsShare) {
    test::ScratchDir dir;
    const std::string bbs = Rec("Mon Nov 30 23:50:00 2026", "BBS Q2XY      connected on port 2 ......");
    const std::string msg = Rec("Tue Dec 01 00:05:00 2026", "MSGI Q2XY     : 1205  PN ALL ........");
    const std::string bye = Rec("Tue Dec 01 00:10:00 2026", "BYE Q2XY      disconnected ..........");
    const std::string other = Rec("Tue Dec 01 00:06:00 2026", "MSGF Q3KLM    1204 forwarded to Q9ZZZ");
    // Noise before the first stamp; NULs; the older log's last line cut.
    test::WriteFile("OLD.LOG", std::string("noise\r\n") + bbs + std::string("\0\r\n", 3) + msg);
    test::WriteFile("NEW.LOG", other + "\r\n" + bye + "\r\n" + other);
    const std::vector<std::string> logs = {"OLD.LOG", "NEW.LOG"};

    const struct {
        const char* month;
        std::string bytes;
        std::vector<std::uint64_t> records;
    } cases[] = {
        {"2026-11", "noise\r\n" + bbs + std::string("\0\r\n", 3) + msg + "\r\n" + bye + "\r\n", {3, 1}},
        {"2026-12", other + "\r\n" + other, {0, 2}},  // the last log's cut line stays as it is
        {"2026-10", "", {0, 0}},
    };
    for (const auto& c : cases) {
        FileChannels files;
        std::string copied;
        std::vector<PeriodTaken> taken =
            CopyPeriod(files, logs, *ParseMonth(c.month), [&](const TimedRecord& r) { copied.append(r.bytes); });
        EXPECT_EQ(copied, c.bytes) << c.month;
        ASSERT_EQ(taken.size(), 2u);
        EXPECT_EQ(taken[0].records, c.records[0]) << c.month;
        EXPECT_EQ(taken[1].records, c.records[1]) << c.month;
    }
    FileChannels files;
    std::vector<PeriodTaken> nov = CopyPeriod(files, logs, *ParseMonth("2026-11"), [](const TimedRecord&) {});
    EXPECT_EQ(nov[0].first, "Mon Nov 30 23:50:00 2026");  // the noise has no stamp
    EXPECT_EQ(nov[0].last, "Tue Dec 01 00:05:00 2026");
    EXPECT_EQ(nov[1].first, "Tue Dec 01 00:10:00 2026");

    // The reading takes each log's SHA-256 whole, after a Ctrl-Z too, as
    // the history keeps it; logs without a stamp are read for it all the same.
    std::string big;
    while (big.size() < 3 * kReadBufferSize) big += other + "\r\n";
    test::WriteFile("BIG.LOG", big + "\x1A" + "after the end\r\n" + big);
    test::WriteFile("NOSTAMP.LOG", "noise\r\nmore noise\r\n");
    for (const std::vector<std::string>& read : {std::vector<std::string>{"OLD.LOG", "BIG.LOG", "NEW.LOG"},
                                                 std::vector<std::string>{"NOSTAMP.LOG", "NOSTAMP.LOG"}}) {
        std::vector<LogFileDigest> whole;
        CopyPeriod(
            files, read, *ParseMonth("2026-12"), [](const TimedRecord&) {}, &whole);
        ASSERT_EQ(whole.size(), read.size());
        for (std::size_t k = 0; k < read.size(); ++k) {
            std::string sha;
            std::uint64_t size = 0;
            ASSERT_EQ(Sha256OfFile(read[k], sha, size), 0);
            EXPECT_EQ(whole[k].sha256, sha) << read[k];
            EXPECT_EQ(whole[k].size, size) << read[k];
        }
    }

    // A log that cannot be read is its failure, with the channel closed again.
    EXPECT_THROW(CopyPeriod(files, {"OLD.LOG", "NONE.LOG"}, *ParseMonth("2026-11"), [](const TimedRecord&) {}),
                 Failure);
    EXPECT_EQ(Channel(files, kMainChannel).mode, ChannelMode::Closed);
}

}  // namespace
}  // namespace peld
