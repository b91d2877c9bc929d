#include "console/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "console/signals.h"
#include "errors/failure.h"
#include "errors/system_errors.h"

extern char** environ;

namespace peld {

namespace {

constexpr int kPrinterColumns = 80;

// Waits for a spooler job that has been closed; its exit status, or -1.
int Reap(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return status;
}

// Ends an open job or device without reporting anything.
void Drop(Printer& p) {
    if (p.fd >= 0) ::close(p.fd);
    p.fd = -1;
    if (p.pid > 0) Reap(p.pid);
    p.pid = -1;
    p.out.clear();
}

// A spooler or command that ended unsuccessfully: one that the shell could not
// find or run (126, 127) is a missing destination, any other is not ready.
int JobFailure(int status) {
    if (WIFEXITED(status) && (WEXITSTATUS(status) == 126 || WEXITSTATUS(status) == 127)) return 68;
    return 24;
}

[[noreturn]] void Fail(Printer& p, int number) {
    Drop(p);
    p.column = 1;
    throw Failure{number, kPrinterDevice};
}

// Starts a spooler command with a pipe to its standard input.
void StartCommand(Printer& p, const char* file, char* const argv[], bool search_path) {
    ::signal(SIGPIPE, SIG_IGN);  // a spooler that goes away shows as EPIPE
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) Fail(p, PrinterFailure(errno));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // The job starts with SIGPIPE at its default, not ignored as it is here.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t pipe_signal;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &pipe_signal);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    int err = search_path ? ::posix_spawnp(&pid, file, &actions, &attr, argv, environ)
                          : ::posix_spawn(&pid, file, &actions, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[0]);
    if (err != 0) {
        ::close(fds[1]);
        Fail(p, PrinterFailure(err));
    }
    p.fd = fds[1];
    p.pid = pid;
    p.is_command = true;
}

// Reaches the destination when the first character is sent.
void Start(Printer& p) {
    if (p.fd >= 0) return;
    const char* dest = std::getenv("PELD_PRINTER");
    if (dest == nullptr || *dest == '\0') {
        char lp[] = "lp";
        char* argv[] = {lp, nullptr};
        StartCommand(p, "lp", argv, true);
    } else if (*dest == '|') {
        char sh[] = "sh";
        char c[] = "-c";
        std::string command(dest + 1);
        char* argv[] = {sh, c, command.data(), nullptr};
        StartCommand(p, "/bin/sh", argv, false);
    } else {
        int fd = ::open(dest, O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) Fail(p, PrinterFailure(errno));
        p.fd = fd;
        p.is_command = false;
    }
}

void Send(Printer& p, Screen& screen) {
    std::size_t done = 0;
    while (done < p.out.size()) {
        ssize_t n = ::write(p.fd, p.out.data() + done, p.out.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                // A printer that takes nothing must not hold off Ctrl-C.
                if (TakeBreak()) ThrowBreak(screen);
                continue;
            }
            int err = errno;
            if (err == EPIPE && p.pid > 0) {
                // The job went away: a spooler that failed says so by its
                // status; one that ended well in the middle of a table did not
                // take it all.
                ::close(p.fd);
                p.fd = -1;
                int status = Reap(p.pid);
                p.pid = -1;
                if (status >= 0 && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) Fail(p, JobFailure(status));
            }
            Fail(p, PrinterFailure(err));
        }
        if (n == 0) Fail(p, 24);
        done += static_cast<std::size_t>(n);
    }
    p.out.clear();
}

}  // namespace

void PrinterWrite(Printer& p, Screen& screen, std::string_view bytes) {
    if (bytes.empty()) return;
    Start(p);
    for (unsigned char c : bytes) {
        p.out += static_cast<char>(c);
        if (c >= 32 && ++p.column > kPrinterColumns) {
            p.out += "\r\n";
            p.column = 1;
        }
    }
    if (p.out.size() >= 4096) Send(p, screen);
}

void PrinterLineEnd(Printer& p, Screen& screen) {
    Start(p);
    p.out += "\r\n";
    p.column = 1;
    Send(p, screen);
}

void PrinterEndTable(Printer& p, Screen& screen) {
    if (p.fd < 0) return;
    Send(p, screen);
    if (!p.is_command) return;  // a device stays open for the rest of the run
    ::close(p.fd);
    p.fd = -1;
    pid_t pid = p.pid;
    p.pid = -1;
    int status = Reap(pid);
    if (status < 0) Fail(p, 57);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Fail(p, JobFailure(status));
}

void PrinterShutdown(Printer& p) {
    Drop(p);
    p.column = 1;
}

}  // namespace peld
