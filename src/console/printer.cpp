#include "console/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "console/screen.h"
#include "console/break_exit.h"
#include "os/signals.h"
#include "errors/failure.h"
#include "errors/failure_numbers.h"
#include "os/system_errors.h"

extern char** environ;

namespace peld {

namespace {

constexpr int kPrinterColumns = 80;
// How long an abandoned job has to end after it is asked to, before it is killed.
constexpr int kAbandonGraceMs = 1000;

// An unlinked temporary file for a job's standard error. A file, unlike a
// pipe, never holds up a command that writes much while nobody reads; -1 when
// none can be made (what the job says is then not kept).
int OpenMessagesFile() {
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    std::string name = folder + "/.peld-print-XXXXXX";
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) ::unlink(name.c_str());
    return fd;
}

// Keeps what the ended job wrote to its standard error, within the bound. A
// transcript shows it at once, after the screen output before it.
void KeepMessages(Printer& p, Screen& screen) {
    if (p.messages_fd < 0) return;
    const std::size_t room = kMaxPrinterMessages - std::min(p.messages.size(), kMaxPrinterMessages);
    std::string text(room + 1, '\0');  // one byte more tells whether there was more
    ssize_t n = ::pread(p.messages_fd, text.data(), text.size(), 0);
    ::close(p.messages_fd);
    p.messages_fd = -1;
    if (n <= 0) return;
    std::size_t got = static_cast<std::size_t>(n);
    if (got > room) {
        got = room;
        p.messages_cut = true;
    }
    p.messages.append(text, 0, got);
    if (screen.mode == RenderMode::Transcript) {
        FlushScreen(screen);
        ShowPrinterMessages(p);
    }
}

// Ends the job by force: its process group (the command and whatever it
// started) is asked to end, and killed when it takes no notice in time. The
// command is reaped either way.
void Abandon(Printer& p, Screen& screen) {
    if (p.fd >= 0) ::close(p.fd);
    p.fd = -1;
    p.out.clear();
    if (p.pid > 0) {
        ::kill(-p.pid, SIGTERM);
        int status = 0;
        bool reaped = false;
        for (int waited = 0; waited < kAbandonGraceMs && !reaped; waited += 10) {
            pid_t r = ::waitpid(p.pid, &status, WNOHANG);
            if (r < 0 && errno == EINTR) continue;
            if (r != 0) {
                reaped = true;  // ended (or not ours to wait for)
                break;
            }
            timespec pause{0, 10 * 1000 * 1000};
            ::nanosleep(&pause, nullptr);
        }
        ::kill(-p.pid, SIGKILL);  // also what the command left running
        while (!reaped && ::waitpid(p.pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    p.pid = -1;
    KeepMessages(p, screen);
}

// Waits for the job's command to end: its exit status, or -1. Ctrl-C while it
// waits abandons the job; with `end_on_break` the program then ends with
// "*Break*", otherwise (closing down, where nothing may be thrown) the break
// is noted again for the next question or screen output.
int WaitJob(Printer& p, Screen& screen, bool end_on_break) {
    int status = 0;
    for (;;) {
        if (TakeBreak()) {
            Abandon(p, screen);
            if (end_on_break) ThrowBreak(screen);
            NoteBreak();
            return -1;
        }
        // A short wait at a time: a Ctrl-C that comes between the look above
        // and the wait is seen within 50 ms, not when the command ends.
        pid_t r = ::waitpid(p.pid, &status, WNOHANG);
        if (r == p.pid) break;
        if (r == 0 || (r < 0 && errno == EINTR)) {
            timespec pause{0, 50 * 1000 * 1000};
            ::nanosleep(&pause, nullptr);
            continue;
        }
        status = -1;
        break;
    }
    p.pid = -1;
    KeepMessages(p, screen);
    return status;
}

// Ends an open job or device without reporting anything.
void Drop(Printer& p, Screen& screen) {
    if (p.fd >= 0) ::close(p.fd);
    p.fd = -1;
    if (p.pid > 0) WaitJob(p, screen, false);
    p.pid = -1;
    p.out.clear();
    KeepMessages(p, screen);
}

// A spooler or command that ended unsuccessfully: one that the shell could not
// find or run (126, 127) is a missing destination, any other is not ready.
int JobFailure(int status) {
    if (WIFEXITED(status) && (WEXITSTATUS(status) == 126 || WEXITSTATUS(status) == 127)) return kDeviceUnavailable;
    return kPrinterNotReady;
}

[[noreturn]] void Fail(Printer& p, Screen& screen, int number) {
    Drop(p, screen);
    p.column = 1;
    throw Failure{number, kPrinterDevice};
}

// Starts a spooler command with a pipe to its standard input and its standard
// error kept in a temporary file. It runs in a process group of its own, so
// that a job that is abandoned can be ended whole, and Ctrl-C at the terminal
// reaches this program alone, which then decides about the job.
void StartCommand(Printer& p, Screen& screen, const char* file, char* const argv[], bool search_path) {
    ::signal(SIGPIPE, SIG_IGN);  // a spooler that goes away shows as EPIPE
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) Fail(p, screen, kDeviceUnavailable);
    int messages = OpenMessagesFile();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (messages >= 0)
        posix_spawn_file_actions_adddup2(&actions, messages, 2);
    else
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // The job starts with SIGPIPE and SIGXFSZ at their defaults, not ignored
    // as they are here.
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
        Fail(p, screen, kDeviceUnavailable);
    }
    p.fd = fds[1];
    p.pid = pid;
    p.messages_fd = messages;
    p.is_command = true;
}

// Reaches the destination when the first character is sent.
void Start(Printer& p, Screen& screen) {
    if (p.fd >= 0) return;
    const char* dest = std::getenv("PELD_PRINTER");
    if (dest == nullptr || *dest == '\0') {
        char lp[] = "lp";
        char* argv[] = {lp, nullptr};
        StartCommand(p, screen, "lp", argv, true);
    } else if (*dest == '|') {
        char sh[] = "sh";
        char c[] = "-c";
        std::string command(dest + 1);
        char* argv[] = {sh, c, command.data(), nullptr};
        StartCommand(p, screen, "/bin/sh", argv, false);
    } else {
        for (;;) {
            int fd = ::open(dest, O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY);
            if (fd >= 0) {
                p.fd = fd;
                break;
            }
            // Missing, a folder, no permission, no such device: none of them
            // can print.
            if (errno != EINTR) Fail(p, screen, kDeviceUnavailable);
            // An open that waits (a named pipe nobody reads) must not hold off Ctrl-C.
            if (TakeBreak()) ThrowBreak(screen);
        }
        p.is_command = false;
    }
}

void Send(Printer& p, Screen& screen) {
    // Ctrl-C typed while the table was being made ends it before a write that
    // the printer might hold up.
    if (TakeBreak()) {
        Abandon(p, screen);
        ThrowBreak(screen);
    }
    std::size_t done = 0;
    while (done < p.out.size()) {
        ssize_t n = ::write(p.fd, p.out.data() + done, p.out.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                // A printer that takes nothing must not hold off Ctrl-C.
                if (TakeBreak()) {
                    Abandon(p, screen);
                    ThrowBreak(screen);
                }
                continue;
            }
            int err = errno;
            if (err == EPIPE && p.pid > 0) {
                // The job went away: a spooler that failed says so by its
                // status; one that ended well in the middle of a table did not
                // take it all.
                ::close(p.fd);
                p.fd = -1;
                int status = WaitJob(p, screen, true);
                if (status >= 0 && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
                    Fail(p, screen, JobFailure(status));
            }
            Fail(p, screen, PrinterFailure(err));
        }
        if (n == 0) Fail(p, screen, 24);
        done += static_cast<std::size_t>(n);
    }
    p.out.clear();
}

}  // namespace

void PrinterWrite(Printer& p, Screen& screen, std::string_view bytes) {
    if (bytes.empty()) return;
    Start(p, screen);
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        p.out += ch;
        if (c >= 32 && ++p.column > kPrinterColumns) {
            p.out += "\r\n";
            p.column = 1;
        }
    }
    if (p.out.size() >= 4096) Send(p, screen);
}

void PrinterLineEnd(Printer& p, Screen& screen) {
    Start(p, screen);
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
    int status = WaitJob(p, screen, true);
    if (status < 0) Fail(p, screen, kDeviceIoError);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Fail(p, screen, JobFailure(status));
}

void PrinterShutdown(Printer& p, Screen& screen) {
    Drop(p, screen);
    p.column = 1;
}

void ShowPrinterMessages(Printer& printer) {
    if (printer.messages.empty() && !printer.messages_cut) return;
    std::string text = std::move(printer.messages);
    if (!text.empty() && text.back() != '\n') text += '\n';
    if (printer.messages_cut) text += "peld: more of what the print command wrote was left out\n";
    printer.messages.clear();
    printer.messages_cut = false;
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

}  // namespace peld
