// What a history records of a log or report file before the run: the
// SHA-256 of its bytes. A log's records and stamps come from pass 1
// (batch_progress_line_test.cpp).
#include <gtest/gtest.h>

#include "history/merge_inputs.h"
#include "os/sha256.h"
#include "support/scratch_dir.h"

namespace peld {
namespace {

TEST(Sha256, KnownDigests) {
    EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // A million bytes are exactly 15625 blocks of 64, so the digest is carried across many blocks
    // and the padding falls in a block of its own.
    EXPECT_EQ(Sha256Hex(std::string(1000000, 'a')), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    // The explicit length 4 keeps the leading NUL, where the plain constructor would stop and
    // leave nothing to hash. Only the digest's length is checked here.
    EXPECT_EQ(Sha256Hex(std::string("\0\r\n\x1a", 4)).size(), 64u);
    EXPECT_TRUE(IsSha256Hex(Sha256Hex("x")));
    // Right length but capitals: the check takes lower-case digits only. The next line is one
    // digit short.
    EXPECT_FALSE(IsSha256Hex(std::string(64, 'A')));
    EXPECT_FALSE(IsSha256Hex(std::string(63, 'a')));
}

TEST(DescribeSource, ALogIsItsNameSizeAndDigest) {
    test::ScratchDir dir;
    // sizeof counts the terminator, so one is taken off; the NUL inside the literal rules out
    // strlen. The space after \x1a matters too, since a hex digit there would become part of the
    // escape.
    static constexpr char kBytes[] = "a log\r\n\0\x1a after the end";
    const std::string bytes(kBytes, sizeof kBytes - 1);
    test::WriteFile("THE.LOG", bytes);
    DescribedInput d = DescribeLogInput("THE.LOG");
    ASSERT_TRUE(d.input) << d.error;
    EXPECT_EQ(d.input->file.kind, SourceKind::Log);
    EXPECT_EQ(d.input->file.name, "THE.LOG");
    EXPECT_EQ(d.input->file.size, bytes.size());
    EXPECT_EQ(d.input->file.sha256, Sha256Hex(bytes));  // every byte, past a Ctrl-Z too
}

TEST(DescribeSource, ALogIsKnownByItsRecordsWhateverTheReaderDrops) {
    test::ScratchDir dir;
    const std::string a = "Mon Dec 20 10:00:00 2026 BBS Q1ABC-1   connected on port 1";
    const std::string b = "Mon Dec 20 10:05:00 2026 BYE Q1ABC-1   disconnected .......";
    const std::string plain = a + "\r\n" + b + "\r\n";
    struct Case {
        const char* what;
        std::string bytes;
        bool same_records;
    };
    const std::vector<Case> cases = {
        {"a NUL added", a + std::string("\0", 1) + "\r\n" + b + "\r\n", true},
        {"a Ctrl-Z and more after the end", plain + "\x1a" + "anything\r\n", true},
        {"CR alone for CR LF", a + "\r" + b + "\r", true},
        {"the last line without its line end", a + "\r\n" + b, true},
        {"a record changed", a + "\r\n" + b + "!\r\n", false},
        {"the records in another order", b + "\r\n" + a + "\r\n", false},
        {"two records run together", a + b + "\r\n", false},
        {"an empty line added", plain + "\r\n", false},
        {"LF alone: one record", a + "\n" + b + "\n", false},
    };
    test::WriteFile("PLAIN.LOG", plain);
    DescribedInput original = DescribeLogInput("PLAIN.LOG");
    ASSERT_TRUE(original.input);
    ASSERT_EQ(original.input->file.records_sha256.size(), 64u);
    for (const Case& c : cases) {
        test::WriteFile("OTHER.LOG", c.bytes);
        DescribedInput other = DescribeLogInput("OTHER.LOG");
        ASSERT_TRUE(other.input) << c.what;
        // The byte digests must differ in each case, which shows that the case really changed the
        // file. An equal records digest then comes from what the reader drops.
        EXPECT_NE(other.input->file.sha256, original.input->file.sha256) << c.what;
        EXPECT_EQ(other.input->file.records_sha256 == original.input->file.records_sha256, c.same_records) << c.what;
    }
    // No records: nothing to know it by, as for an empty file.
    test::WriteFile("NULS.LOG", std::string("\0\0\x1a", 3));
    // The NULs are dropped and the Ctrl-Z ends the log, so no record is left. The field is then
    // empty instead of holding the digest of zero bytes.
    EXPECT_EQ(DescribeLogInput("NULS.LOG").input->file.records_sha256, "");
}

TEST(DescribeSource, ALogThatCannotBeReadIsAMessage) {
    test::ScratchDir dir;
    DescribedInput missing = DescribeLogInput("NONE.LOG");
    EXPECT_FALSE(missing.input);
    EXPECT_EQ(missing.error, "NONE.LOG cannot be read: No such file or directory");
    std::filesystem::create_directory("DIR.LOG");
    // On Linux a directory can be opened for reading and fails only when it is read, so this
    // failure comes later than the missing file's.
    DescribedInput folder = DescribeLogInput("DIR.LOG");
    EXPECT_FALSE(folder.input);
    EXPECT_EQ(folder.error, "DIR.LOG cannot be read: Is a directory");
}

}  // namespace
}  // namespace peld
