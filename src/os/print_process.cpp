#include "os/print_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "os/clock.h"

extern char** environ;

namespace peld {

namespace {

// How often a wait looks again whether the command has ended.
constexpr int kLookMs = 10;

// An unlinked temporary file for a job's standard error. A file, unlike a
// pipe, never holds up a command that writes much while nobody reads; -1 when
// none can be made (what the job says is then not kept).
int OpenMessagesFile(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    std::string name = folder + "/.peld-print-XXXXXX";
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) ::unlink(name.c_str());
    return fd;
}

}  // namespace

int StartPrintProcess(PrintProcess& job, const char* file, char* const argv[], bool search_path,
                      const std::string& temp_folder) {
    ::signal(SIGPIPE, SIG_IGN);
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return errno;
    int messages = OpenMessagesFile(temp_folder);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (messages >= 0)
        posix_spawn_file_actions_adddup2(&actions, messages, 2);
    else
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGXFSZ);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    pid_t pid = -1;
    int err = search_path ? ::posix_spawnp(&pid, file, &actions, &attr, argv, environ)
                          : ::posix_spawn(&pid, file, &actions, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[0]);
    if (err != 0) {
        ::close(fds[1]);
        if (messages >= 0) ::close(messages);
        return err;
    }
    job.pid = pid;
    job.input_fd = fds[1];
    job.messages_fd = messages;
    return 0;
}

void ClosePrintInput(PrintProcess& job) {
    if (job.input_fd >= 0) ::close(job.input_fd);
    job.input_fd = -1;
}

// Looks before it sleeps: a wait of 0 looks once and returns at once, a wait of 20 looks at 0, 10
// and 20 ms. An interrupted waitpid counts as still running.
JobState WaitPrintProcess(PrintProcess& job, int wait_ms, int& status) {
    for (int waited = 0;; waited += kLookMs) {
        if (job.pid <= 0) return JobState::Lost;
        pid_t r = ::waitpid(job.pid, &status, WNOHANG);
        if (r == job.pid) {
            job.pid = -1;
            return JobState::Ended;
        }
        if (r < 0 && errno != EINTR) {
            job.pid = -1;
            return JobState::Lost;
        }
        if (waited >= wait_ms) return JobState::Running;
        SleepMs(kLookMs);
    }
}

void EndPrintProcess(PrintProcess& job, int grace_ms) {
    ClosePrintInput(job);
    if (job.pid <= 0) return;
    ::kill(-job.pid, SIGTERM);
    int status = 0;
    bool reaped = false;
    for (int waited = 0; waited < grace_ms && !reaped; waited += kLookMs) {
        pid_t r = ::waitpid(job.pid, &status, WNOHANG);
        if (r < 0 && errno == EINTR) continue;
        if (r != 0) {
            reaped = true;  // ended (or not ours to wait for)
            break;
        }
        SleepMs(kLookMs);
    }
    ::kill(-job.pid, SIGKILL);  // also what the command left running
    // SIGKILL cannot be ignored, so this wait has no time limit.
    while (!reaped && ::waitpid(job.pid, &status, 0) < 0 && errno == EINTR) {}
    job.pid = -1;
}

std::string TakePrintMessages(PrintProcess& job, std::size_t max, bool& cut) {
    cut = false;
    if (job.messages_fd < 0) return {};
    std::string text(max + 1, '\0');  // one byte more tells whether there was more
    // Reads from offset 0 explicitly, since the child's writes moved the file position both share.
    // With max 4 and 6 bytes written, 5 are read, 4 returned and cut is set.
    ssize_t n = ::pread(job.messages_fd, text.data(), text.size(), 0);
    ::close(job.messages_fd);
    job.messages_fd = -1;
    if (n <= 0) return {};
    std::size_t got = static_cast<std::size_t>(n);
    if (got > max) {
        got = max;
        cut = true;
    }
    text.resize(got);
    return text;
}

int OpenPrintDevice(const char* path) {
    int fd = ::open(path, O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY);
    return fd >= 0 ? fd : -errno;
}

void ClosePrintDevice(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// A command killed by a signal has no exit code, so it matches none.
bool ExitedWith(int status, int code) { return WIFEXITED(status) && WEXITSTATUS(status) == code; }

}  // namespace peld
