// What a history records of a log or report file: the SHA-256 of its bytes,
// and for a log the records and stamps as the program's record reader sees
// them.
#include <gtest/gtest.h>

#include "history/describe_source.h"
#include "history/sha256.h"
#include "support/test_run.h"

namespace peld {
namespace {

TEST(Sha256, KnownDigests) {
    EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Sha256Hex(std::string(1000000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    EXPECT_EQ(Sha256Hex(std::string("\0\r\n\x1a", 4)).size(), 64u);
    EXPECT_TRUE(IsSha256Hex(Sha256Hex("x")));
    EXPECT_FALSE(IsSha256Hex(std::string(64, 'A')));
    EXPECT_FALSE(IsSha256Hex(std::string(63, 'a')));
}

TEST(DescribeSource, AReportFileIsItsNameSizeAndDigest) {
    Source s = DescribeReportBytes("OLD.RPT", "abc");
    EXPECT_EQ(s.kind, SourceKind::Report);
    EXPECT_EQ(s.name, "OLD.RPT");
    EXPECT_EQ(s.size, 3u);
    EXPECT_EQ(s.sha256, Sha256Hex("abc"));
    EXPECT_EQ(s.records, 0u);
}

// A 40-character record: the stamp and enough after it to be used.
std::string Record(const std::string& stamp, const std::string& rest = " BBS Q1ABC    connected") {
    std::string r = stamp + rest;
    r.resize(std::max<std::size_t>(r.size(), 40), '.');
    return r;
}

TEST(DescribeSource, ALogsRecordsAndStampsAreThoseOfTheRecordReader) {
    test::ScratchDir dir;
    const std::string first = "Tue Dec  1 00:00:10 2026";
    const std::string last = "Thu Dec 31 23:59:01 2026";
    struct Case {
        const char* what;
        std::string bytes;
        std::uint64_t records;
        std::string first, last;
    };
    const std::vector<Case> cases = {
        {"CR LF records, short lines around the usable ones",
         "short\r\n" + Record(first) + "\r\n" + Record("Wed Dec 16 12:00:00 2026") + "\r\n" + Record(last) +
             "\r\nshort too\r\n",
         5, first, last},
        {"a record of 39 characters is a short line", std::string(39, 'x') + "\r\n" + Record(first) + "\r\n", 2, first,
         first},
        {"the log ends at its first Ctrl-Z", Record(first) + "\r\n\x1a" + Record(last) + "\r\n", 1, first, first},
        {"NULs are dropped", Record(first) + "\r\n" + std::string("\0\0", 2) + Record(last) + "\r\n", 2, first, last},
        {"no record long enough: no stamps", "a\r\nb\r\n", 2, "", ""},
        {"LF alone ends no record: one long record", Record(first) + "\n" + Record(last) + "\n", 1, first, first},
        {"an empty log", "", 0, "", ""},
    };
    for (const Case& c : cases) {
        test::WriteFile("THE.LOG", c.bytes);
        DescribedLog d = DescribeLogFile("THE.LOG");
        ASSERT_TRUE(d.source) << c.what << ": " << d.error;
        EXPECT_EQ(d.source->kind, SourceKind::Log);
        EXPECT_EQ(d.source->name, "THE.LOG");
        EXPECT_EQ(d.source->size, c.bytes.size()) << c.what;
        EXPECT_EQ(d.source->sha256, Sha256Hex(c.bytes)) << c.what;
        EXPECT_EQ(d.source->records, c.records) << c.what;
        EXPECT_EQ(d.source->first, c.first) << c.what;
        EXPECT_EQ(d.source->last, c.last) << c.what;
    }
}

TEST(DescribeSource, ALogThatCannotBeReadIsAMessage) {
    test::ScratchDir dir;
    DescribedLog missing = DescribeLogFile("NONE.LOG");
    EXPECT_FALSE(missing.source);
    EXPECT_EQ(missing.error, "NONE.LOG cannot be read: No such file or directory");
    std::filesystem::create_directory("DIR.LOG");
    DescribedLog folder = DescribeLogFile("DIR.LOG");
    EXPECT_FALSE(folder.source);
    EXPECT_EQ(folder.error, "DIR.LOG cannot be read: Is a directory");
}

}  // namespace
}  // namespace peld
