// The signal policies of os/signals, each in a child process of its own: an
// ending signal removes the temporary files named to it before the program
// ends by that signal, and the unwinding policy only notes the signal.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "os/file_channel.h"
#include "os/signals.h"
#include "support/scratch_dir.h"

namespace peld {
namespace {

bool Exists(const std::string& name) { return ::access(name.c_str(), F_OK) == 0; }

// Runs `child` in a child process and returns its wait status.
template <typename Child>
int InChild(Child&& child) {
    pid_t pid = ::fork();
    if (pid == 0) {
        child();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

std::string MakeFile(const char* name) {
    std::string path = testing::TempDir() + name;
    std::ofstream(path) << "half of a new file";
    return path;
}

TEST(EndingSignals, RemoveTheTemporaryFilesNamedThenEndByTheSignal) {
    struct Case {
        const char* what;
        bool terminal;  // the interactive run's policy, else the commands'
        int sig;
    };
    for (const Case& c : {Case{"commands, SIGTERM", false, SIGTERM}, Case{"commands, SIGINT", false, SIGINT},
                          Case{"commands, SIGUSR1", false, SIGUSR1}, Case{"terminal, SIGTERM", true, SIGTERM},
                          Case{"terminal, SIGRTMIN", true, SIGRTMIN}}) {
        const std::string named = MakeFile(".peld-signal-named");
        const std::string forgotten = MakeFile(".peld-signal-forgotten");
        int status = InChild([&] {
            if (c.terminal)
                InstallTerminalSignals(TerminalHandlers{});
            else
                InstallEndingSignals();
            NameTempFile(named);
            ForgetTempFile(NameTempFile(forgotten));  // renamed into place before the signal
            ::raise(c.sig);
        });
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.sig) << c.what << ": status " << status;
        EXPECT_FALSE(Exists(named)) << c.what << ": the temporary file outlived the program";
        EXPECT_TRUE(Exists(forgotten)) << c.what << ": a file given back was removed";
        std::remove(named.c_str());
        std::remove(forgotten.c_str());
    }
}

// The report file being replaced when the signal comes: the old one stays, and
// the new one beside it is gone with the program.
TEST(EndingSignals, RemoveTheNewFileOfAReplacementOnAChannel) {
    test::ScratchDir dir;
    test::WriteFile("OUT.RPT", "the old report file\r\n");
    int status = InChild([] {
        InstallEndingSignals();
        auto files = std::make_unique<FileChannels>();
        OpenChannel(*files, kMainChannel, "OUT.RPT", ChannelMode::Write);
        WriteBytes(Channel(*files, kMainChannel), "half of the new one");
        FlushChannel(Channel(*files, kMainChannel));
        ::raise(SIGTERM);
    });
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"OUT.RPT"});
    EXPECT_EQ(test::ReadFile("OUT.RPT"), "the old report file\r\n");
}

TEST(EndingSignals, FileSizeLimitIsIgnoredByEveryPolicy) {
    for (int policy = 0; policy < 3; ++policy) {
        int status = InChild([&] {
            if (policy == 0) InstallEndingSignals();
            if (policy == 1) InstallTerminalSignals(TerminalHandlers{});
            if (policy == 2) InstallUnwindingSignals();
            ::raise(SIGXFSZ);
        });
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "policy " << policy << ": status " << status;
    }
}

TEST(UnwindingSignals, NoteTheSignalAsABreak) {
    int status = InChild([] {
        InstallUnwindingSignals();
        ::raise(SIGTERM);
        ::_exit(EndingSignal() == SIGTERM && TakeBreak() ? 0 : 1);
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
}  // namespace peld
