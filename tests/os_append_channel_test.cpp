// Appending to a file that already holds data: the temp logs get a second
// write at a buffered station's 100th record and at every overflow record.
#include <gtest/gtest.h>

#include "os/file_channel.h"
#include "support/scratch_dir.h"

namespace peld {
namespace {

std::string AppendTo(const std::string& before, std::string_view added) {
    test::ScratchDir dir;
    test::WriteFile("Q1ABC", before);
    FileChannels files;
    OpenChannel(files, kTempLogChannel, "Q1ABC", ChannelMode::Append);
    WriteBytes(Channel(files, kTempLogChannel), added);
    CloseChannel(files, kTempLogChannel);
    return test::ReadFile("Q1ABC");
}

TEST(AppendChannel, AppendsAfterTheDataOrAtTheFirstCtrlZOfTheTail) {
    struct Case {
        std::string before, expected;
    } cases[] = {
        {"", "NEW\r\n"},
        {"OLD\r\n", "OLD\r\nNEW\r\n"},
        {"OLD\r\n\x1a", "OLD\r\nNEW\r\n"},
        {"OLD\x1astale\x1a", "OLDNEW\r\n"},
        // A Ctrl-Z before the last 128 bytes is data like any other.
        {"A\x1a" + std::string(200, 'x'), "A\x1a" + std::string(200, 'x') + "NEW\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(AppendTo(c.before, "NEW\r\n"), c.expected);
}

TEST(AppendChannel, SecondAppendKeepsTheFirst) {
    test::ScratchDir dir;
    FileChannels files;
    for (const char* line : {"ONE\r\n", "TWO\r\n", "THREE\r\n"}) {
        OpenChannel(files, kTempLogChannel, "Q2XY", ChannelMode::Append);
        WriteBytes(Channel(files, kTempLogChannel), line);
        CloseChannel(files, kTempLogChannel);
    }
    EXPECT_EQ(test::ReadFile("Q2XY"), "ONE\r\nTWO\r\nTHREE\r\n");
}

}  // namespace
}  // namespace peld
