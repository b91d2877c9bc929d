// The file channels: opening with their failure numbers, appending after a
// Ctrl-Z, reading with the look-ahead end test.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "app/run_state.h"
#include "console/file_channel.h"
#include "console/output_sink.h"
#include "errors/failure.h"
#include "support/test_run.h"

namespace peld {
namespace {

using test::ReadFile;
using test::ScratchDir;
using test::WriteFile;

// Turns the outcome of an open into a number: the one a thrown Failure carries, or 0 on success.
// After a 0 the channel stays open in the state, so the caller has to close it before using the
// channel or the file again.
int OpenFailure(RunState& state, int channel, const std::string& name, ChannelMode mode) {
    try {
        OpenChannel(state, channel, name, mode);
    } catch (const Failure& f) {
        return f.number;
    }
    return 0;
}

TEST(FileChannel, OpenFailureNumbers) {
    ScratchDir dir;
    RunState state;
    WriteFile("K1ABC", "x\r\n");
    std::filesystem::create_directory("SUBDIR");
    EXPECT_EQ(OpenFailure(state, 1, "", ChannelMode::Read), 52);
    EXPECT_EQ(OpenFailure(state, 1, "NOSUCH.LOG", ChannelMode::Read), 53);
    EXPECT_EQ(OpenFailure(state, 1, "NODIR/FILE", ChannelMode::Write), 76);
    // K1ABC is a plain file, so a path that goes through it gets the same number as a missing
    // directory.
    EXPECT_EQ(OpenFailure(state, 1, "K1ABC/FILE", ChannelMode::Read), 76);
    EXPECT_EQ(OpenFailure(state, 1, "SUBDIR", ChannelMode::Read), 75);
    EXPECT_EQ(OpenFailure(state, 1, "SUBDIR", ChannelMode::Append), 75);
    // Write mode would create a missing file, so it is the 300-character name itself that is
    // refused.
    EXPECT_EQ(OpenFailure(state, 1, std::string(300, 'n'), ChannelMode::Write), 64);
    // The first open that succeeds. Channel 1 now holds K1ABC, and the next three checks depend on
    // that; the failed opens before it must have left the channel free.
    EXPECT_EQ(OpenFailure(state, 1, "K1ABC", ChannelMode::Read), 0);
    EXPECT_EQ(OpenFailure(state, 1, "OTHER", ChannelMode::Write), 55) << "channel already open";
    EXPECT_EQ(OpenFailure(state, 3, "K1ABC", ChannelMode::Append), 55) << "file open on another channel";
    EXPECT_EQ(OpenFailure(state, 3, "./K1ABC", ChannelMode::Append), 55) << "the same file by another name";
    // The refused write to OTHER must not have created the file on its way to failure 55.
    EXPECT_FALSE(std::filesystem::exists("OTHER"));
    CloseAllChannels(state);
    // The same append was refused with 55 while channel 1 was open, so closing the channels must
    // also release the file.
    EXPECT_EQ(OpenFailure(state, 3, "K1ABC", ChannelMode::Append), 0);
    CloseAllChannels(state);
}

TEST(FileChannel, AppendAddsAfterTheDataOrAtTheCtrlZ) {
    struct Case {
        const char* what;
        std::string before, after;
    };
    // In the fourth case the Ctrl-Z and "stale" take 6 bytes and "new\r\n" only 5, so overwriting
    // without cutting the file would leave an "e" behind. In the last case 200 bytes follow the
    // Ctrl-Z, and all of them must survive.
    const Case cases[] = {
        {"new file", "", "new\r\n"},
        {"existing lines", "old\r\n", "old\r\nnew\r\n"},
        {"a Ctrl-Z at the end is written over", "old\r\n\x1a", "old\r\nnew\r\n"},
        {"what stands after the Ctrl-Z goes", "old\r\n\x1astale", "old\r\nnew\r\n"},
        {"a Ctrl-Z far from the end is data", "\x1a" + std::string(200, 'd'), "\x1a" + std::string(200, 'd') + "new\r\n"},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        RunState state;
        // An empty "before" leaves the file absent, so the append has to create it.
        if (!c.before.empty()) WriteFile("K1ABC", c.before);
        OpenChannel(state, kTempLogChannel, "K1ABC", ChannelMode::Append);
        OutputSink temp = FileSink(state, kTempLogChannel);
        WriteFileLine(temp, "new");
        CloseChannel(state, kTempLogChannel);
        EXPECT_EQ(ReadFile("K1ABC"), c.after) << c.what;
    }
}

// The run remembers the files it appended to; what it replaces or erases
// itself is looked at afresh, and a remembered file open for reading is still
// refused for appending.
TEST(FileChannel, AppendsAfterTheRunReplacedOrErasedTheFile) {
    ScratchDir dir;
    RunState state;
    // Opens, writes one line and closes again, so two calls in a row share only what the state
    // keeps between opens.
    auto append = [&](const char* name, const char* line) {
        OpenChannel(state, kTempLogChannel, name, ChannelMode::Append);
        OutputSink temp = FileSink(state, kTempLogChannel);
        WriteFileLine(temp, line);
        CloseChannel(state, kTempLogChannel);
    };
    append("K1ABC", "one");
    append("K1ABC", "two");
    EXPECT_EQ(ReadFile("K1ABC"), "one\r\ntwo\r\n");

    OpenChannel(state, kReadChannel, "K1ABC", ChannelMode::Read);
    EXPECT_EQ(OpenFailure(state, kTempLogChannel, "K1ABC", ChannelMode::Append), 55);
    CloseChannel(state, kReadChannel);

    // Replaced under another name: its Ctrl-Z is found.
    OpenChannel(state, kReadChannel, "./K1ABC", ChannelMode::Write);
    OutputSink file = FileSink(state, kReadChannel);
    // WriteText adds no line end, so the Ctrl-Z stays the last byte, at offset 5, where the next
    // append must begin.
    WriteText(file, "old\r\n\x1a");
    CloseChannel(state, kReadChannel);
    append("K1ABC", "new");
    EXPECT_EQ(ReadFile("K1ABC"), "old\r\nnew\r\n");

    // The erase goes through the state, but the WriteFile after it does not. Position or length
    // kept from earlier appends would miss the new Ctrl-Z at offset 1.
    DeleteFile(state, "K1ABC");
    WriteFile("K1ABC", "x\x1a");
    append("K1ABC", "after");
    EXPECT_EQ(ReadFile("K1ABC"), "xafter\r\n");
}

TEST(FileChannel, WriteReplacesTheFile) {
    ScratchDir dir;
    RunState state;
    // The old 500 bytes are far longer than the 7 written below, so any that survived would show
    // up in the comparison.
    WriteFile("REPORT.OUT", std::string(500, 'o'));
    OpenChannel(state, kReadChannel, "REPORT.OUT", ChannelMode::Write);
    OutputSink file = FileSink(state, kReadChannel);
    WriteText(file, "short");
    EndLine(file);
    CloseChannel(state, kReadChannel);
    EXPECT_EQ(ReadFile("REPORT.OUT"), "short\r\n");
}

TEST(FileChannel, ReadStopsAtTheFirstCtrlZAndDropsNuls) {
    ScratchDir dir;
    RunState state;
    // The length 5 keeps the NUL inside the string. The literal is split after \x1a because the
    // "a" of "after" would otherwise be read as another hex digit.
    WriteFile("IN.LOG", std::string("a\0b\r\n", 5) + "c\x1a" "after");
    OpenChannel(state, kReadChannel, "IN.LOG", ChannelMode::Read);
    FileChannel& ch = Channel(state, kReadChannel);
    std::string got;
    while (!AtEnd(state, ch)) got += static_cast<char>(NextByte(state, ch));
    EXPECT_EQ(got, "ab\r\nc");
    // Reading on after the end gives -1, although "after" still stands in the file.
    EXPECT_EQ(NextByte(state, ch), -1);
    CloseChannel(state, kReadChannel);
}

}  // namespace
}  // namespace peld
