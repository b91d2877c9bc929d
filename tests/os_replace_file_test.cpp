// The one safe replacement, driven through the fault seam so that a full
// disk, an I/O error or a refused rename run on every machine: the old file
// stays whole and nothing is left beside it, or, overwritten in place, it is
// changed only once its new bytes are complete and their room reserved.
// Then the leftovers of killed writers, and the report-name lock.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "errors/failure.h"
#include "os/file_channel.h"
#include "os/leftovers.h"
#include "os/name_lock.h"
#include "os/replace_file.h"
#include "os/stream_replacement.h"
#include "os/work_folder.h"
#include "run/run_state.h"
#include "support/fault_env.h"
#include "support/test_run.h"

namespace fs = std::filesystem;

namespace peld {
namespace {

using test::ReadFile;
using test::ScratchDir;
using test::WriteFile;

std::map<std::string, std::string> Entries(const fs::path& folder = ".") {
    std::map<std::string, std::string> all;
    for (const auto& e : fs::directory_iterator(folder))
        all[e.path().filename().string()] = e.is_directory() ? "<folder>" : ReadFile(e.path());
    return all;
}

// Disarms the seam whatever the test does.
struct Faults {
    Faults() { ClearFaults(); }
    ~Faults() { ClearFaults(); }
};

// Writes `bytes` over `name` on channel 1 as a run does; the failure number, 0 when it went through.
int ChannelReplace(RunState& state, const std::string& name, const std::string& bytes) {
    try {
        OpenChannel(state.console.files, kMainChannel, name, ChannelMode::Write);
        WriteBytes(Channel(state.console.files, kMainChannel), bytes);
        CloseChannel(state.console.files, kMainChannel);
    } catch (const Failure& f) {
        CloseAllChannels(state.console.files);
        return f.number;
    }
    return 0;
}

struct FaultCase {
    const char* what;
    FaultCall call;
    int nth;
    int err;
    int number;  // the failure a channel gives
};

const FaultCase kFaults[] = {
    {"the name cannot be opened", FaultCall::Open, 1, EACCES, 75},
    {"no temporary file can be made", FaultCall::Open, 2, EMFILE, 67},
    {"a full disk while writing", FaultCall::Write, 1, ENOSPC, 61},
    {"a quota while writing", FaultCall::Write, 1, EDQUOT, 61},
    {"an I/O error at the sync", FaultCall::Fsync, 1, EIO, 57},
    {"a size limit at the sync", FaultCall::Fsync, 1, EFBIG, 61},
    {"the rename refused", FaultCall::Rename, 1, EIO, 57},
};

TEST(SafeReplacement, EveryFailureLeavesTheOldFileAndNothingBesideIt) {
    for (const FaultCase& c : kFaults) {
        for (bool by_channel : {true, false}) {
            ScratchDir dir;
            Faults faults;
            WriteFile("YEAR.RPT", "old\r\n");
            RunState state;
            ArmFault(c.call, c.nth, c.err);
            if (by_channel)
                EXPECT_EQ(ChannelReplace(state, "YEAR.RPT", "new\r\n"), c.number) << c.what;
            else
                EXPECT_EQ(ReplaceFile("YEAR.RPT", "new\r\n"), c.err) << c.what;
            EXPECT_EQ(Entries(), (std::map<std::string, std::string>{{"YEAR.RPT", "old\r\n"}})) << c.what;
            // A name that did not exist is not left behind as an empty file.
            ArmFault(c.call, c.nth, c.err);
            if (by_channel)
                EXPECT_EQ(ChannelReplace(state, "NEW.RPT", "new\r\n"), c.number) << c.what;
            else
                EXPECT_EQ(ReplaceFile("NEW.RPT", "new\r\n"), c.err) << c.what;
            EXPECT_EQ(Entries(), (std::map<std::string, std::string>{{"YEAR.RPT", "old\r\n"}})) << c.what;
        }
    }
}

// The checks before anything is written, the same for bytes held whole and
// bytes made as they are written: a device is written as it is by the first
// and refused by the second.
TEST(SafeReplacement, TheOpenChecksRefuseTheSameNames) {
    struct Case {
        const char* name;
        int whole;   // ReplaceFile
        int stream;  // StartReplacement
    };
    const Case cases[] = {
        {"", ENOENT, ENOENT},
        {"FOLDER", EISDIR, EISDIR},
        {"READONLY.RPT", EACCES, EACCES},  // no write permission bit: refused for root too
        {"missing/NEW.RPT", ENOENT, ENOENT},
        {"/dev/null", 0, EINVAL},
    };
    ScratchDir dir;
    fs::create_directory("FOLDER");
    WriteFile("READONLY.RPT", "old\r\n");
    ::chmod("READONLY.RPT", 0444);
    const auto before = Entries();
    for (const Case& c : cases) {
        EXPECT_EQ(ReplaceFile(c.name, "new\r\n"), c.whole) << c.name;
        SafeReplacement r;
        EXPECT_EQ(StartReplacement(c.name, r), c.stream) << c.name;
        EXPECT_EQ(Entries(), before) << c.name;
    }
}

// The seam as the built binary reads it from PELD_FAULT.
TEST(FaultSeam, TheEnvironmentNamesTheCallTheCountAndTheErrno) {
    struct Case {
        const char* value;
        bool read;
        int fails_with;  // the write that follows, when read: the 2nd
    };
    const Case cases[] = {
        {"write:2:ENOSPC", true, ENOSPC}, {"fsync:9:EIO,write:2:EIO", true, EIO},
        {"write:0:EIO", false, 0},        {"write:2", false, 0},
        {"seek:1:EIO", false, 0},         {"write:2:ENOTANERRNO", false, 0},
        {"write:x:EIO", false, 0},
    };
    for (const Case& c : cases) {
        Faults faults;
        ::setenv("PELD_FAULT", c.value, 1);
        EXPECT_EQ(ArmFaultsFromEnvironment(), c.read) << c.value;
        ::unsetenv("PELD_FAULT");
        EXPECT_EQ(InjectedFault(FaultCall::Write), 0) << c.value;
        EXPECT_EQ(InjectedFault(FaultCall::Write), c.fails_with) << c.value;
        EXPECT_EQ(InjectedFault(FaultCall::Write), 0) << c.value;
    }
}

// A page or history over a file with further names is written in place, as
// the report file is: every name sees the new bytes.
TEST(SafeReplacement, FileWithFurtherHardLinksIsOverwrittenInPlaceByEveryWriter) {
    ScratchDir dir;
    WriteFile("YEAR.HTML", std::string(3000, 'o'));
    ASSERT_EQ(::link("YEAR.HTML", "SHOWN.HTML"), 0);
    ASSERT_EQ(ReplaceFile("YEAR.HTML", "page\n"), 0);
    EXPECT_EQ(Entries(), (std::map<std::string, std::string>{{"SHOWN.HTML", "page\n"}, {"YEAR.HTML", "page\n"}}));
    // Longer than before: the room past the old end is reserved first.
    ASSERT_EQ(ReplaceFile("SHOWN.HTML", std::string(70000, 'n')), 0);
    EXPECT_EQ(ReadFile("YEAR.HTML"), std::string(70000, 'n'));
}

// Overwriting in place begins only when the new bytes are complete and their
// room is reserved within the size limit; a failure before that leaves the
// old file untouched, and one during the copy is told as damage.
TEST(SafeReplacement, InPlaceWriteTouchesTheOldFileOnlyWhenItCanFinish) {
    struct Case {
        const char* what;
        FaultCall call;
        int nth;
        int err;
        bool damaged;
        std::size_t old_size;
    };
    // The copy's first write is the second write: the first puts the new
    // bytes in the temporary file. (A new file no longer than the old one
    // needs no room past its end, whether or not the file system reserves.)
    const Case cases[] = {
        {"no room to reserve", FaultCall::Fallocate, 1, ENOSPC, false, 100},
        {"the new bytes do not reach the disk", FaultCall::Fsync, 1, EIO, false, 100},
        {"a file system without reservation, then no room past the end", FaultCall::Write, 2, ENOSPC, false, 100},
        {"an I/O error in the middle of the copy", FaultCall::Write, 2, EIO, true, 500},
    };
    const std::string new_bytes(300, 'n');
    for (const Case& c : cases) {
        const std::string old_bytes(c.old_size, 'o');
        ScratchDir dir;
        Faults faults;
        WriteFile("YEAR.RPT", old_bytes);
        ASSERT_EQ(::link("YEAR.RPT", "SHOWN.RPT"), 0);
        if (std::string(c.what).find("without reservation") != std::string::npos)
            ArmFault(FaultCall::Fallocate, 1, EOPNOTSUPP);
        ArmFault(c.call, c.nth, c.err);
        bool made = false;
        int fd = OpenWriteTarget("YEAR.RPT", O_WRONLY | O_CLOEXEC, made);
        struct stat st {};
        ASSERT_EQ(::fstat(fd, &st), 0);
        SafeReplacement r;
        ASSERT_EQ(r.Start("YEAR.RPT", fd, st, made, -1), 0);
        ASSERT_TRUE(r.InPlace());
        ASSERT_EQ(r.Write(new_bytes), 0) << c.what;
        EXPECT_EQ(r.Commit(), c.err) << c.what;
        EXPECT_EQ(r.Damaged(), c.damaged) << c.what;
        if (!c.damaged) {
            EXPECT_EQ(Entries(),
                      (std::map<std::string, std::string>{{"SHOWN.RPT", old_bytes}, {"YEAR.RPT", old_bytes}}))
                << c.what;
        }
        EXPECT_EQ(Entries().size(), 2u) << c.what << ": a temporary file is left";
    }
}

TEST(SafeReplacement, InPlaceWriteBeyondTheSizeLimitLeavesTheOldFile) {
    ScratchDir dir;
    WriteFile("YEAR.RPT", "old\r\n");
    ASSERT_EQ(::link("YEAR.RPT", "SHOWN.RPT"), 0);
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit {};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 4096;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // Written in memory here and the room checked first: the limit stops it before the file changes.
        ::_exit(ReplaceFile("YEAR.RPT", std::string(10000, 'n')) == EFBIG ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(Entries(), (std::map<std::string, std::string>{{"SHOWN.RPT", "old\r\n"}, {"YEAR.RPT", "old\r\n"}}));
}

// Every legal name can be written: the temporary name is cut to the folder's
// name limit. (A 244-byte report name and a 250-byte page name failed before.)
TEST(SafeReplacement, LongestNamesAreWritten) {
    ScratchDir dir;
    const long limit = ::pathconf(".", _PC_NAME_MAX);
    for (std::size_t size : {std::size_t{244}, std::size_t{250}, static_cast<std::size_t>(limit)}) {
        const std::string name(size, 'r');
        RunState state;
        EXPECT_EQ(ChannelReplace(state, name, "report\r\n"), 0) << size;
        EXPECT_EQ(ReplaceFile(name + "", "page\n"), 0) << size;
        EXPECT_EQ(Entries(), (std::map<std::string, std::string>{{name, "page\n"}})) << size;
        fs::remove(name);
    }
}

// While it is written, the temporary file is locked (so no cleaner takes it)
// and its descriptor does not reach a print command the run starts.
TEST(SafeReplacement, TemporaryFileIsLockedAndCloseOnExec) {
    ScratchDir dir;
    WriteFile("YEAR.RPT", "old\r\n");
    bool made = false;
    int fd = OpenWriteTarget("YEAR.RPT", O_WRONLY | O_CLOEXEC, made);
    struct stat st {};
    ASSERT_EQ(::fstat(fd, &st), 0);
    SafeReplacement r;
    ASSERT_EQ(r.Start("YEAR.RPT", fd, st, made, -1), 0);
    std::string temp;
    for (const auto& [name, bytes] : Entries())
        if (name != "YEAR.RPT") temp = name;
    ASSERT_EQ(temp.substr(0, 15), ".YEAR.RPT.peld-") << temp;
    int other = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);
    ::close(other);
    EXPECT_TRUE(FindLeftovers(".").empty());
    int flags_seen = 0;
    for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        if (fs::read_symlink(e.path(), ec).filename() != temp) continue;
        int n = std::stoi(e.path().filename().string());
        flags_seen = ::fcntl(n, F_GETFD) | 0x100;
    }
    EXPECT_EQ(flags_seen, FD_CLOEXEC | 0x100);
    r.Abandon();
    EXPECT_EQ(Entries(), (std::map<std::string, std::string>{{"YEAR.RPT", "old\r\n"}}));
}

// A writer that holds a channel's new bytes gets them complete, the old file
// untouched, and commits them itself (a batch: once the history is written).
TEST(SafeReplacement, HeldReportIsCompleteAndCommittedByItsHolder) {
    ScratchDir dir;
    WriteFile("YEAR.RPT", "old\r\n");
    RunState state;
    ReplacementHold hold;
    Channel(state.console.files, kMainChannel).hold = &hold;
    ASSERT_EQ(ChannelReplace(state, "YEAR.RPT", "new\r\n"), 0);
    ASSERT_TRUE(hold.held);
    SafeReplacement& held = *hold.held;
    EXPECT_EQ(ReadFile("YEAR.RPT"), "old\r\n");
    EXPECT_EQ(held.Sha256(), Sha256Hex("new\r\n"));
    EXPECT_EQ(held.Size(), 5u);
    ASSERT_EQ(held.Commit(), 0);
    EXPECT_EQ(Entries(), (std::map<std::string, std::string>{{"YEAR.RPT", "new\r\n"}}));
}

// A run's scratch file goes in place whole but is never synced (an fsync that
// would fail is never made); a file that is to last is, written back early.
TEST(SafeReplacement, ScratchFileIsPutInPlaceWithoutSync) {
    for (bool scratch : {true, false}) {
        ScratchDir dir;
        Faults faults;
        SafeReplacement r;
        ASSERT_EQ(StartReplacement("PERIOD.LOG", r), 0);
        if (scratch) r.MakeScratch();
        r.SkipHash();
        ASSERT_EQ(r.Write("lines\r\n"), 0);
        r.StartWriteback();
        ArmFault(FaultCall::Fsync, 1, EIO);
        EXPECT_EQ(r.Commit(), scratch ? 0 : EIO);
        EXPECT_EQ(Entries(), scratch ? (std::map<std::string, std::string>{{"PERIOD.LOG", "lines\r\n"}})
                                     : (std::map<std::string, std::string>{}));
    }
}

// What killed runs leave is found by its lock being free; what a live run
// holds, what was kept on purpose and everything else stays.
TEST(Leftovers, OnlyWhatNoLiveRunHoldsIsRemoved) {
    ScratchDir dir;
    auto make_folder = [](const std::string& name, bool lock_file) {
        fs::create_directory(name);
        WriteFile(name + "/Q1ABC", "temp log\r\n");
        if (lock_file) WriteFile(name + "/" + kLockFileName, "");
    };
    WriteFile(".YEAR.RPT.peld-a1B2c3", "half a report");
    WriteFile(".YEAR.RPT.peld-lock", "");
    WriteFile(".PAGE.HTML.peld-Zz9900", "<html");
    make_folder(".peld-dead01", true);
    make_folder(".peld-live01", true);
    make_folder(".peld-kept01", true);
    WriteFile(std::string(".peld-kept01/") + kKeptMarkName, "");
    WriteFile(".LIVE.RPT.peld-xyzXYZ", "being written");
    WriteFile(".profile", "not ours");
    WriteFile(".YEAR.RPT.peld-toolong1", "not a temporary name");
    fs::create_directory("data");
    // Held by live runs: a work folder's lock file and a temporary file.
    int live_folder = ::open((std::string(".peld-live01/") + kLockFileName).c_str(), O_RDONLY | O_CLOEXEC);
    int live_temp = ::open(".LIVE.RPT.peld-xyzXYZ", O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(live_folder, LOCK_EX), 0);
    ASSERT_EQ(::flock(live_temp, LOCK_EX), 0);

    const std::string dead = ".PAGE.HTML.peld-Zz9900, .YEAR.RPT.peld-a1B2c3, .peld-dead01/";
    EXPECT_EQ(LeftoverList(FindLeftovers(".")), dead);
    EXPECT_EQ(LeftoverList(RemoveLeftovers(".")), dead);
    EXPECT_TRUE(FindLeftovers(".").empty());
    const std::map<std::string, std::string> left = {{".LIVE.RPT.peld-xyzXYZ", "being written"},
                                                     {".YEAR.RPT.peld-lock", ""},
                                                     {".YEAR.RPT.peld-toolong1", "not a temporary name"},
                                                     {".peld-kept01", "<folder>"},
                                                     {".peld-live01", "<folder>"},
                                                     {".profile", "not ours"},
                                                     {"data", "<folder>"}};
    EXPECT_EQ(Entries(), left);
    ::close(live_folder);
    ::close(live_temp);
}

TEST(NameLock, ASecondRunOnTheNameIsBusyAndTheLockFileGoesWithTheFirst) {
    ScratchDir dir;
    WriteFile("YEAR.RPT", "old\r\n");
    fs::create_symlink("YEAR.RPT", "LINK.RPT");
    NameLock first, second;
    std::string error;
    ASSERT_EQ(LockFileName("YEAR.RPT", first, error), NameLockResult::Held) << error;
    EXPECT_EQ(first.path, ".YEAR.RPT.peld-lock");
    // The same file under a link is the same name.
    EXPECT_EQ(LockFileName("LINK.RPT", second, error), NameLockResult::Busy);
    EXPECT_TRUE(FindLeftovers(".").empty());
    ReleaseNameLock(first);
    EXPECT_FALSE(fs::exists(".YEAR.RPT.peld-lock"));
    ASSERT_EQ(LockFileName("./YEAR.RPT", second, error), NameLockResult::Held) << error;
    ReleaseNameLock(second);
    const std::string long_name(255, 'y');
    WriteFile(long_name, "");
    ASSERT_EQ(LockFileName(long_name, first, error), NameLockResult::Held) << error;
    ReleaseNameLock(first);
}

TEST(NameLock, OneRunAtATimeInAFolder) {
    ScratchDir dir;
    fs::create_directory("MONTHS");
    NameLock first, second;
    std::string error;
    ASSERT_EQ(LockFolder("MONTHS", first, error), NameLockResult::Held) << error;
    EXPECT_EQ(first.path, std::string("MONTHS/") + kFolderLockName);
    EXPECT_EQ(LockFolder("MONTHS/", second, error), NameLockResult::Busy);
    // The lock file is no leftover of a dead run, for batch's cleaner either.
    EXPECT_TRUE(FindLeftovers("MONTHS").empty());
    ReleaseNameLock(first);
    EXPECT_FALSE(fs::exists(first.path));
    ASSERT_EQ(LockFolder("MONTHS", second, error), NameLockResult::Held) << error;
    ReleaseNameLock(second);
}

TEST(Leftovers, EmptyFilesOfTheNamesAskedForAreRemovedAndNothingElse) {
    ScratchDir dir;
    WriteFile("2026-11.LOG", "");
    WriteFile("2026-12.LOG", "a line\r\n");
    WriteFile("NOTES.LOG", "");
    WriteFile("TARGET", "");
    fs::create_symlink("TARGET", "2027-01.LOG");
    fs::create_directory("2027-02.LOG");
    const auto month = [](std::string_view name) { return name.size() == 11 && name.ends_with(".LOG"); };
    EXPECT_EQ(LeftoverList(RemoveEmptyFiles(".", month)), "2026-11.LOG");
    EXPECT_EQ(Entries(), (std::map<std::string, std::string>{{"2026-12.LOG", "a line\r\n"},
                                                             {"2027-01.LOG", ""},
                                                             {"2027-02.LOG", "<folder>"},
                                                             {"NOTES.LOG", ""},
                                                             {"TARGET", ""}}));
    EXPECT_TRUE(fs::is_symlink("2027-01.LOG"));
}

TEST(SafeReplacement, ANewNameAppearsOnlyWithItsBytes) {
    ScratchDir dir;
    for (bool commit : {true, false}) {
        SafeReplacement r;
        ASSERT_EQ(StartReplacement("NEW.LOG", r), 0);
        EXPECT_TRUE(fs::exists("NEW.LOG"));  // every failure of the name came at the start
        r.NameOnlyAtCommit();
        EXPECT_FALSE(fs::exists("NEW.LOG"));
        ASSERT_EQ(r.Write("a line\r\n"), 0);
        if (commit) {
            ASSERT_EQ(r.Commit(), 0);
            EXPECT_EQ(ReadFile("NEW.LOG"), "a line\r\n");
            fs::remove("NEW.LOG");
        } else {
            r.Abandon();
            EXPECT_FALSE(fs::exists("NEW.LOG"));
        }
    }
}

}  // namespace
}  // namespace peld
