#include "os/terminal.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "os/is_terminal.h"

namespace peld {

namespace {

// Written before the signal handlers may look at it, read by them.
struct HeldMode {
    volatile sig_atomic_t raw = 0;
    int fd = 0;
    termios own{};  // the terminal's mode as the run found it
    termios raw_mode{};
};
HeldMode g_held;

}  // namespace

bool TakeRawInput(int fd) noexcept {
    termios own{};
    if (!IsTerminal(fd) || ::tcgetattr(fd, &own) != 0) return false;
    termios raw = own;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | IEXTEN));
    raw.c_iflag &= static_cast<tcflag_t>(~(IXON | ICRNL | INLCR | IGNCR));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    // TCSANOW: keys typed before the program was ready are kept.
    if (::tcsetattr(fd, TCSANOW, &raw) != 0) return false;
    g_held.fd = fd;
    g_held.own = own;
    g_held.raw_mode = raw;
    g_held.raw = 1;
    return true;
}

void GiveBackInput() noexcept {
    if (!g_held.raw) return;
    // The flush waits for output to drain; a signal then must not leave the
    // terminal raw.
    while (::tcsetattr(g_held.fd, TCSAFLUSH, &g_held.own) != 0 && errno == EINTR) {}
    g_held.raw = 0;
}

void PutBackInputMode() noexcept {
    if (g_held.raw) ::tcsetattr(g_held.fd, TCSAFLUSH, &g_held.own);
}

void RetakeRawInput() noexcept {
    if (g_held.raw) ::tcsetattr(g_held.fd, TCSANOW, &g_held.raw_mode);
}

InputWait WaitForInput(int fd, int timeout_ms) noexcept {
    pollfd p{fd, POLLIN, 0};
    int r = ::poll(&p, 1, timeout_ms);
    if (r > 0) return InputWait::Ready;
    if (r == 0) return InputWait::TimedOut;
    return errno == EINTR ? InputWait::Interrupted : InputWait::Failed;
}

long ReadInput(int fd, char* buf, std::size_t size) noexcept { return ::read(fd, buf, size); }

bool WindowSize(int fd, int& columns, int& rows) noexcept {
    winsize ws{};
    if (::ioctl(fd, TIOCGWINSZ, &ws) != 0) return false;
    columns = ws.ws_col;
    rows = ws.ws_row;
    return true;
}

}  // namespace peld
