// What a history records of a log or report file before the run: the
// SHA-256 of its bytes. A log's records and stamps come from pass 1
// (batch_progress_line_test.cpp).
#include <gtest/gtest.h>

#include "history/describe_source.h"
#include "os/sha256.h"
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

TEST(DescribeSource, ALogIsItsNameSizeAndDigest) {
    test::ScratchDir dir;
    static constexpr char kBytes[] = "a log\r\n\0\x1a after the end";
    const std::string bytes(kBytes, sizeof kBytes - 1);
    test::WriteFile("THE.LOG", bytes);
    DescribedLog d = DescribeLogFile("THE.LOG");
    ASSERT_TRUE(d.source) << d.error;
    EXPECT_EQ(d.source->kind, SourceKind::Log);
    EXPECT_EQ(d.source->name, "THE.LOG");
    EXPECT_EQ(d.source->size, bytes.size());
    EXPECT_EQ(d.source->sha256, Sha256Hex(bytes));  // every byte, past a Ctrl-Z too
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
