// The file channels: opening with their failure numbers, temp logs and links,
// appending after a Ctrl-Z, replacing a file whole, reading with the
// look-ahead end test.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "errors/failure.h"
#include "ingest/temp_log_names.h"
#include "os/file_channel.h"
#include "os/file_sink.h"
#include "os/sha256.h"
#include "run/run_state.h"
#include "support/failure_of.h"
#include "support/gzip_bytes.h"
#include "support/test_run.h"

namespace peld {
namespace {

using test::FailureOf;

namespace fs = std::filesystem;
using test::ReadFile;
using test::ScratchDir;
using test::WriteFile;

int OpenFailure(RunState& state, int channel, const std::string& name, ChannelMode mode) {
    return FailureOf([&] { OpenChannel(state.console.files, channel, name, mode); });
}

int TempLogFailure(RunState& state, int channel, const std::string& callsign, ChannelMode mode) {
    return FailureOf([&] { OpenTempLog(state.console.files, channel, callsign, mode); });
}

// Every entry of a folder: a file with its bytes, a link with its target, a
// folder as "<folder>".
std::map<std::string, std::string> Entries(const fs::path& folder = ".") {
    std::map<std::string, std::string> all;
    for (const auto& e : fs::directory_iterator(folder)) {
        std::string name = e.path().filename().string();
        if (e.is_symlink())
            all[name] = "-> " + fs::read_symlink(e.path()).string();
        else if (e.is_directory())
            all[name] = "<folder>";
        else
            all[name] = ReadFile(e.path());
    }
    return all;
}

// Writes `bytes` as the new content of `name` on channel `channel`, closing it.
void Replace(RunState& state, const std::string& name, const std::string& bytes, int channel = kMainChannel) {
    OpenChannel(state.console.files, channel, name, ChannelMode::Write);
    WriteBytes(Channel(state.console.files, channel), bytes);
    CloseChannel(state.console.files, channel);
}

unsigned Permissions(const std::string& name) {
    struct stat st {};
    ::stat(name.c_str(), &st);
    return st.st_mode & 07777;
}

FileId IdOf(const std::string& name) {
    struct stat st {};
    ::stat(name.c_str(), &st);
    return FileId{st.st_dev, st.st_ino};
}

TEST(FileChannel, OpenFailureNumbers) {
    ScratchDir dir;
    RunState state;
    WriteFile("K1ABC", "x\r\n");
    std::filesystem::create_directory("SUBDIR");
    EXPECT_EQ(OpenFailure(state, 1, "", ChannelMode::Read), 52);
    EXPECT_EQ(OpenFailure(state, 1, "NOSUCH.LOG", ChannelMode::Read), 53);
    EXPECT_EQ(OpenFailure(state, 1, "NODIR/FILE", ChannelMode::Write), 76);
    EXPECT_EQ(OpenFailure(state, 1, "NODIR/FILE", ChannelMode::Read), 76);
    EXPECT_EQ(OpenFailure(state, 1, "NODIR/DEEPER/FILE", ChannelMode::Append), 76);
    EXPECT_EQ(OpenFailure(state, 1, "SUBDIR/NOSUCH.LOG", ChannelMode::Read), 53);
    EXPECT_EQ(OpenFailure(state, 1, std::string("K1ABC\0../x", 11), ChannelMode::Read), 64);
    EXPECT_EQ(OpenFailure(state, 1, "K1ABC/FILE", ChannelMode::Read), 76);
    EXPECT_EQ(OpenFailure(state, 1, "SUBDIR", ChannelMode::Read), 75);
    EXPECT_EQ(OpenFailure(state, 1, "SUBDIR", ChannelMode::Append), 75);
    EXPECT_EQ(OpenFailure(state, 1, std::string(300, 'n'), ChannelMode::Write), 64);
    EXPECT_EQ(OpenFailure(state, 1, "K1ABC", ChannelMode::Read), 0);
    EXPECT_EQ(OpenFailure(state, 1, "OTHER", ChannelMode::Write), 55) << "channel already open";
    EXPECT_EQ(OpenFailure(state, 3, "K1ABC", ChannelMode::Append), 55) << "file open on another channel";
    EXPECT_EQ(OpenFailure(state, 3, "./K1ABC", ChannelMode::Append), 55) << "the same file by another name";
    EXPECT_FALSE(std::filesystem::exists("OTHER"));
    CloseAllChannels(state.console.files);
    EXPECT_EQ(OpenFailure(state, 3, "K1ABC", ChannelMode::Append), 0);
    CloseAllChannels(state.console.files);
}

TEST(FileChannel, AppendAddsAfterTheDataOrAtTheCtrlZ) {
    struct Case {
        const char* what;
        std::string before, after;
    };
    const Case cases[] = {
        {"new file", "", "new\r\n"},
        {"existing lines", "old\r\n", "old\r\nnew\r\n"},
        {"a Ctrl-Z at the end is written over", "old\r\n\x1a", "old\r\nnew\r\n"},
        {"what stands after the Ctrl-Z goes", "old\r\n\x1astale", "old\r\nnew\r\n"},
        {"a Ctrl-Z far from the end is data", "\x1a" + std::string(200, 'd'),
         "\x1a" + std::string(200, 'd') + "new\r\n"},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        RunState state;
        if (!c.before.empty()) WriteFile("K1ABC", c.before);
        OpenChannel(state.console.files, kTempLogChannel, "K1ABC", ChannelMode::Append);
        FileChannel& temp = Channel(state.console.files, kTempLogChannel);
        WriteFileLine(temp, "new");
        CloseChannel(state.console.files, kTempLogChannel);
        EXPECT_EQ(ReadFile("K1ABC"), c.after) << c.what;
    }
}

// The run remembers the files it appended to; what it replaces or erases
// itself is looked at afresh, and a remembered file open for reading is still
// refused for appending.
TEST(FileChannel, AppendsAfterTheRunReplacedOrErasedTheFile) {
    ScratchDir dir;
    RunState state;
    auto append = [&](const char* name, const char* line) {
        OpenChannel(state.console.files, kTempLogChannel, name, ChannelMode::Append);
        FileChannel& temp = Channel(state.console.files, kTempLogChannel);
        WriteFileLine(temp, line);
        CloseChannel(state.console.files, kTempLogChannel);
    };
    append("K1ABC", "one");
    append("K1ABC", "two");
    EXPECT_EQ(ReadFile("K1ABC"), "one\r\ntwo\r\n");

    OpenChannel(state.console.files, kMainChannel, "K1ABC", ChannelMode::Read);
    EXPECT_EQ(OpenFailure(state, kTempLogChannel, "K1ABC", ChannelMode::Append), 55);
    CloseChannel(state.console.files, kMainChannel);

    // Replaced under another name: its Ctrl-Z is found.
    OpenChannel(state.console.files, kMainChannel, "./K1ABC", ChannelMode::Write);
    FileSink file(Channel(state.console.files, kMainChannel));
    WriteText(file, "old\r\n\x1a");
    CloseChannel(state.console.files, kMainChannel);
    append("K1ABC", "new");
    EXPECT_EQ(ReadFile("K1ABC"), "old\r\nnew\r\n");

    DeleteFile(state.console.files, "K1ABC");
    WriteFile("K1ABC", "x\x1a");
    append("K1ABC", "after");
    EXPECT_EQ(ReadFile("K1ABC"), "xafter\r\n");
}

TEST(FileChannel, WriteReplacesTheFile) {
    ScratchDir dir;
    RunState state;
    WriteFile("REPORT.OUT", std::string(500, 'o'));
    OpenChannel(state.console.files, kMainChannel, "REPORT.OUT", ChannelMode::Write);
    FileSink file(Channel(state.console.files, kMainChannel));
    WriteText(file, "short");
    EndLine(file);
    CloseChannel(state.console.files, kMainChannel);
    EXPECT_EQ(ReadFile("REPORT.OUT"), "short\r\n");
}

TEST(FileChannel, ReadStopsAtTheFirstCtrlZAndDropsNuls) {
    ScratchDir dir;
    RunState state;
    WriteFile("IN.LOG", std::string("a\0b\r\n", 5) +
                            "c\x1a"
                            "after");
    OpenChannel(state.console.files, kMainChannel, "IN.LOG", ChannelMode::Read);
    FileChannel& ch = Channel(state.console.files, kMainChannel);
    std::string got;
    while (!AtEnd(ch)) got += static_cast<char>(NextByte(ch));
    EXPECT_EQ(got, "ab\r\nc");
    EXPECT_EQ(NextByte(ch), -1);
    CloseChannel(state.console.files, kMainChannel);
}

// A compressed log is read as its lines where the command asks for it (the
// typed program reads the file as it is), its digest of the bytes as stored;
// one that is no gzip or is cut short fails as a read does.
TEST(FileChannel, ACompressedLogIsReadAsItsLinesWhereACommandAsks) {
    ScratchDir dir;
    const std::string text =
        "Mon Nov 02 10:00:00 2026 BBS  Q1ABC\r\nc\x1a"
        "after";
    const std::string packed = test::Gzip(text);
    WriteFile("VORN.LOG.2.gz", packed);
    // Cut short where its lines are still wanted (a Ctrl-Z before the cut
    // would end the reading before it).
    const std::string whole = test::Gzip(std::string(5000, 'x') + "\r\n");
    WriteFile("SHORT.LOG.gz", whole.substr(0, whole.size() - 6));
    WriteFile("PLAIN.LOG.gz", text);
    const auto read = [](FileChannels& files, const std::string& name, Sha256Stream* digest) {
        OpenChannel(files, kMainChannel, name, ChannelMode::Read);
        FileChannel& ch = Channel(files, kMainChannel);
        ch.digest = digest;
        std::string got;
        try {
            while (!AtEnd(ch)) got += static_cast<char>(NextByte(ch));
            if (digest) DigestRest(ch);
        } catch (...) {
            CloseAllChannels(files);  // as the error stop does
            throw;
        }
        CloseChannel(files, kMainChannel);
        return got;
    };
    {
        RunState state;
        state.console.files.inflate_gzip = true;
        Sha256Stream digest;
        EXPECT_EQ(read(state.console.files, "VORN.LOG.2.gz", &digest), "Mon Nov 02 10:00:00 2026 BBS  Q1ABC\r\nc");
        EXPECT_EQ(digest.Hex(), Sha256Hex(packed));
        EXPECT_EQ(FailureOf([&] { read(state.console.files, "SHORT.LOG.gz", nullptr); }), 57);
        EXPECT_EQ(FailureOf([&] { read(state.console.files, "PLAIN.LOG.gz", nullptr); }), 57);
    }
    {
        RunState state;
        EXPECT_NE(read(state.console.files, "VORN.LOG.2.gz", nullptr), "Mon Nov 02 10:00:00 2026 BBS  Q1ABC\r\nc")
            << "the typed program reads the bytes as they are";
    }
}

// ---------------------------------------------------------------------------
// Temp logs: names made from callsigns.

// A name with a dot would be a file with an extension: the log itself, a
// report file, and a file the erase step never takes.
TEST(TempLogName, NamesWithADotAreFailure64) {
    const std::pair<std::string, int> cases[] = {
        {"Q1ABC", 0},   {"W2XYZ-5", 0}, {"Q1-P", 0}, {"", 52},  {"X.LOG", 64},
        {"Q1.ABC", 64}, {"Q1ABC.", 64}, {".Q1", 64}, {".", 64}, {"..", 64},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FailureOf([&] { CheckDerivedFileName(c.first); }), c.second) << "[" << c.first << "]";
}

// A link named like a callsign: nothing is read or written through it, and a
// link to nowhere makes no file where it points. The same link, typed by the
// operator as a log, is followed.
TEST(TempLogName, LinksAreRefusedWith75) {
    ScratchDir dir;
    fs::create_directory("elsewhere");
    WriteFile("elsewhere/victim", "not a temp log\r\n");
    fs::create_directory("run");
    fs::current_path("run");
    fs::create_symlink("../elsewhere/victim", "Q1ABC");
    fs::create_symlink("../elsewhere/nothing", "Q2XY");
    for (ChannelMode mode : {ChannelMode::Read, ChannelMode::Append}) {
        for (const char* call : {"Q1ABC", "Q2XY"}) {
            RunState state;
            int channel = mode == ChannelMode::Read ? kMainChannel : kTempLogChannel;
            EXPECT_EQ(TempLogFailure(state, channel, call, mode), 75) << call;
            EXPECT_EQ(Channel(state.console.files, channel).mode, ChannelMode::Closed);
        }
    }
    EXPECT_EQ(ReadFile("../elsewhere/victim"), "not a temp log\r\n");
    EXPECT_FALSE(fs::exists("../elsewhere/nothing"));

    RunState state;
    OpenChannel(state.console.files, kMainChannel, "Q1ABC", ChannelMode::Read);
    FileChannel& ch = Channel(state.console.files, kMainChannel);
    std::string got;
    while (!AtEnd(ch)) got += static_cast<char>(NextByte(ch));
    EXPECT_EQ(got, "not a temp log\r\n");
    CloseChannel(state.console.files, kMainChannel);
}

// The run's memory of a temp log is used only while the file is the one it
// left, at the size it left it; otherwise the file is looked at in full.
TEST(TempLogName, RememberedAppendLooksAgainAtAFileThatChanged) {
    struct Case {
        const char* what;
        std::function<void()> change;
        std::string after;
    };
    const Case cases[] = {
        {"unchanged", [] {}, "one\r\ntwo\r\n"},
        {"a Ctrl-Z added behind the run's lines",
         [] { std::ofstream("K1ABC", std::ios::binary | std::ios::app) << "\x1astale"; }, "one\r\ntwo\r\n"},
        {"a file of the same size put in its place",
         [] {
             WriteFile("NEW", "ab\r\n\x1a");
             fs::rename("NEW", "K1ABC");
         },
         "ab\r\ntwo\r\n"},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        RunState state;
        for (const char* line : {"one\r\n", "two\r\n"}) {
            OpenTempLog(state.console.files, kTempLogChannel, "K1ABC", ChannelMode::Append);
            WriteBytes(Channel(state.console.files, kTempLogChannel), line);
            CloseChannel(state.console.files, kTempLogChannel);
            if (line[1] == 'n') c.change();
        }
        EXPECT_EQ(ReadFile("K1ABC"), c.after) << c.what;
    }
}

// A temp log the run appended to, replaced by a new file that is then read:
// appending to it is refused, as for any file being read.
TEST(TempLogName, ReplacedTempLogBeingReadIsFailure55) {
    ScratchDir dir;
    RunState state;
    OpenTempLog(state.console.files, kTempLogChannel, "K1ABC", ChannelMode::Append);
    WriteBytes(Channel(state.console.files, kTempLogChannel), "one\r\n");
    CloseChannel(state.console.files, kTempLogChannel);
    WriteFile("NEW", "a log now\r\n");
    fs::rename("NEW", "K1ABC");
    OpenChannel(state.console.files, kMainChannel, "K1ABC", ChannelMode::Read);
    EXPECT_EQ(TempLogFailure(state, kTempLogChannel, "K1ABC", ChannelMode::Append), 55);
    CloseAllChannels(state.console.files);
    EXPECT_EQ(ReadFile("K1ABC"), "a log now\r\n");
}

// ---------------------------------------------------------------------------
// Writing replaces a file whole.

TEST(ReplaceFile, PermissionBitsOwnerAndLinksAreKept) {
    ScratchDir dir;
    RunState state;
    WriteFile("REPORT.OUT", std::string(500, 'o'));
    ::chmod("REPORT.OUT", 0640);
    // Root can give the new file the old one's owner; anyone else keeps theirs.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown("REPORT.OUT", 65534, 65534), 0);
    }
    fs::create_directory("data");
    WriteFile("data/YEAR.RPT", "old year\r\n");
    ::chmod("data/YEAR.RPT", 0604);
    fs::create_symlink("data/YEAR.RPT", "LINK.RPT");

    Replace(state, "REPORT.OUT", "report\r\n");
    Replace(state, "LINK.RPT", "new year\r\n", kTextReportChannel);
    Replace(state, "NEW.TXT", "table\r\n", kTextReportChannel);

    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(Permissions("REPORT.OUT"), 0640u);
    struct stat st {};
    ::stat("REPORT.OUT", &st);
    EXPECT_EQ(st.st_uid, root ? 65534u : ::geteuid());
    EXPECT_EQ(Permissions("data/YEAR.RPT"), 0604u);
    EXPECT_EQ(Permissions("NEW.TXT"), 0666u & ~mask);
    // The link stays a link; the file it points to is replaced, and nothing
    // else is left in either folder.
    const std::map<std::string, std::string> here = {
        {"LINK.RPT", "-> data/YEAR.RPT"}, {"NEW.TXT", "table\r\n"}, {"REPORT.OUT", "report\r\n"}, {"data", "<folder>"}};
    EXPECT_EQ(Entries("."), here);
    EXPECT_EQ(Entries("data"), (std::map<std::string, std::string>{{"YEAR.RPT", "new year\r\n"}}));
}

// Every failure that the name gives comes before anything is written: the
// folder is as it was, and no file is made.
TEST(ReplaceFile, RefusedNamesChangeNothing) {
    struct Case {
        const char* what;
        std::string name;
        int number;
    };
    const Case cases[] = {
        {"empty name", "", 52},
        {"a NUL byte in the name", std::string("OLD.RPT\0../../x", 15), 64},
        {"a name too long", std::string(300, 'n'), 64},
        {"a folder that does not exist", "NODIR/T.TXT", 76},
        {"a folder", "SUBDIR", 75},
        {"no write permission bit, for every user", "LOCKED.RPT", 75},
        {"no permission at all", "NOTHING.RPT", 75},
        {"the file being read on channel 1", "./OLD.RPT", 55},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        WriteFile("OLD.RPT", "old\r\n");
        WriteFile("LOCKED.RPT", "locked\r\n");
        ::chmod("LOCKED.RPT", 0444);
        WriteFile("NOTHING.RPT", "nothing\r\n");
        ::chmod("NOTHING.RPT", 0);
        fs::create_directory("SUBDIR");
        const auto before = Entries();
        RunState state;
        OpenChannel(state.console.files, kMainChannel, "OLD.RPT", ChannelMode::Read);
        EXPECT_EQ(OpenFailure(state, kTextReportChannel, c.name, ChannelMode::Write), c.number) << c.what;
        EXPECT_EQ(Channel(state.console.files, kTextReportChannel).mode, ChannelMode::Closed) << c.what;
        CloseAllChannels(state.console.files);
        EXPECT_EQ(Entries(), before) << c.what;
        EXPECT_EQ(Permissions("LOCKED.RPT"), 0444u);
    }
}

// Closing after a failure or a break drops a file that was being written: the
// old one stays as it was, a new name leaves no file, and nothing is left
// beside them.
TEST(ReplaceFile, CloseAllChannelsAbandonsTheNewContent) {
    ScratchDir dir;
    WriteFile("YEAR.RPT", "whole history\r\n");
    RunState state;
    OpenChannel(state.console.files, kMainChannel, "YEAR.RPT", ChannelMode::Write);
    OpenChannel(state.console.files, kTextReportChannel, "TABLE.TXT", ChannelMode::Write);
    const std::string lots(3 * kWriteBufferSize, 'x');  // some of it already handed to the system
    WriteBytes(Channel(state.console.files, kMainChannel), lots);
    WriteBytes(Channel(state.console.files, kTextReportChannel), lots);
    CloseAllChannels(state.console.files);
    EXPECT_EQ(Entries(), (std::map<std::string, std::string>{{"YEAR.RPT", "whole history\r\n"}}));
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(Channel(state.console.files, n).mode, ChannelMode::Closed) << n;
}

// What is no regular file (a device) is written as it is.
TEST(ReplaceFile, DeviceIsWrittenInPlace) {
    ScratchDir dir;
    RunState state;
    Replace(state, "/dev/null", "to nowhere\r\n", kTextReportChannel);
    EXPECT_EQ(Entries(), (std::map<std::string, std::string>{}));
}

// A report file with a second name (a hard link, say into a folder a web
// server shows) is written in place: both names see the new content.
TEST(ReplaceFile, FileWithOtherHardLinksIsWrittenInPlace) {
    ScratchDir dir;
    WriteFile("YEAR.RPT", "old\r\n");
    ASSERT_EQ(::link("YEAR.RPT", "SHOWN.RPT"), 0);
    RunState state;
    Replace(state, "YEAR.RPT", "new\r\n");
    EXPECT_EQ(Entries(), (std::map<std::string, std::string>{{"SHOWN.RPT", "new\r\n"}, {"YEAR.RPT", "new\r\n"}}));
    struct stat st {};
    ASSERT_EQ(::stat("YEAR.RPT", &st), 0);
    EXPECT_EQ(st.st_nlink, 2u);
}

// Runs `body` as a user without root's rights where the test runs as root (in
// a child process), else here; its result, or -1 when the child did not end.
int WithoutRoot(const std::function<int()>& body) {
    if (::geteuid() != 0) return body();
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(100);
        ::_exit(body());
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// A file that may be written in a folder where no file may be made: no new
// file can take its place, so it is written in place, as before.
TEST(ReplaceFile, FolderWithoutWritePermissionIsWrittenInPlace) {
    ScratchDir dir;
    WriteFile("SHARED.RPT", std::string(200, 'o'));
    ::chmod("SHARED.RPT", 0666);
    ::chmod(".", 0555);  // for root, the folder is another user's: the child cannot write it either
    const int result = WithoutRoot([] {
        RunState state;
        int number = FailureOf([&] { Replace(state, "SHARED.RPT", "new\r\n"); });
        return number;
    });
    ::chmod(".", 0755);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Entries(), (std::map<std::string, std::string>{{"SHARED.RPT", "new\r\n"}}));
}

// The files the run reads under the operator's names, and those it writes, are
// the operator's; temp logs are not. A replaced file's old self is forgotten,
// so that a later file given its inode is not taken for it.
TEST(FileChannel, OperatorFilesAreTheOnesReadAndWritten) {
    ScratchDir dir;
    RunState state;
    WriteFile("DEC.LOG", "log\r\n");
    WriteFile("YEAR.RPT", "old\r\n");
    WriteFile("K1ABC", "temp\r\n");
    for (const char* name : {"DEC.LOG", "YEAR.RPT"}) {
        OpenChannel(state.console.files, kMainChannel, name, ChannelMode::Read);
        CloseChannel(state.console.files, kMainChannel);
    }
    OpenTempLog(state.console.files, kMainChannel, "K1ABC", ChannelMode::Read);
    CloseChannel(state.console.files, kMainChannel);
    OpenTempLog(state.console.files, kTempLogChannel, "W2XYZ", ChannelMode::Append);
    CloseChannel(state.console.files, kTempLogChannel);
    const FileId old_year = IdOf("YEAR.RPT");
    // Held open, the old file keeps its inode, which a new file could get otherwise.
    const int old_year_fd = ::open("YEAR.RPT", O_RDONLY | O_CLOEXEC);
    Replace(state, "YEAR.RPT", "new\r\n");
    Replace(state, "table", "table\r\n", kTextReportChannel);

    EXPECT_TRUE(IsOperatorFile(state.console.files, IdOf("DEC.LOG")));
    EXPECT_TRUE(IsOperatorFile(state.console.files, IdOf("YEAR.RPT")));
    EXPECT_TRUE(IsOperatorFile(state.console.files, IdOf("table")));
    EXPECT_FALSE(IsOperatorFile(state.console.files, old_year));
    EXPECT_FALSE(IsOperatorFile(state.console.files, IdOf("K1ABC")));
    EXPECT_FALSE(IsOperatorFile(state.console.files, IdOf("W2XYZ")));
    ::close(old_year_fd);
}

}  // namespace
}  // namespace peld
