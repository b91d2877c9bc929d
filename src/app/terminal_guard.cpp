#include "app/terminal_guard.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include "console/console.h"
#include "os/signals.h"
#include "os/write_all.h"

namespace peld {

namespace {

// What a signal handler needs to put the terminal back: copied before the
// handlers are installed, read only by them.
struct SavedTerminal {
    volatile sig_atomic_t active = 0;
    bool raw = false;
    bool rendering = false;
    int in_fd = 0;
    int out_fd = 1;
    termios mode{};
    termios raw_mode{};
};
SavedTerminal g_saved;

// Colours off, the whole screen scrolls again, the cursor below the picture.
constexpr char kReset[] = "\x1b[0m\x1b[r\x1b[25;1H\r\n";
// Taking the terminal again after a stop: rows 1 to 24 scroll.
constexpr char kRetake[] = "\x1b[1;24r";

void WriteRaw(const char* text, std::size_t size) {
    std::size_t written = 0;
    WriteAll(g_saved.out_fd, text, size, written);
}

// Only async-signal-safe calls from here on.
void PutBack() {
    if (!g_saved.active) return;
    if (g_saved.raw) ::tcsetattr(g_saved.in_fd, TCSAFLUSH, &g_saved.mode);
    if (g_saved.rendering) WriteRaw(kReset, sizeof kReset - 1);
}

void OnFatalSignal(int sig) {
    PutBack();
    g_saved.active = 0;
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

void OnHangUp(int) { NoteHangUp(); }
void OnBreak(int) { NoteBreak(); }
void OnResize(int) { NoteResized(); }

void OnStop(int) {
    PutBack();
    ::signal(SIGTSTP, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(SIGTSTP);
    // Continued: take the terminal again and have the screen drawn anew.
    struct sigaction sa {};
    sa.sa_handler = OnStop;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGTSTP, &sa, nullptr);
    if (g_saved.active && g_saved.raw) ::tcsetattr(g_saved.in_fd, TCSANOW, &g_saved.raw_mode);
    if (g_saved.active && g_saved.rendering) WriteRaw(kRetake, sizeof kRetake - 1);
    NoteResumed();
}

void Install(int sig, void (*handler)(int)) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    // The terminal is put back once, whichever ending signals come together.
    if (handler == OnFatalSignal) sigfillset(&sa.sa_mask);
    sa.sa_flags = 0;  // no restart: a waiting read returns and looks at the flags
    ::sigaction(sig, &sa, nullptr);
}

// The signals whose default action ends the program (some with a core dump).
// SIGHUP and SIGINT are not among them: they end the run by its own ways.
void InstallEnding() {
    for (int sig : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGSYS, SIGTRAP}) Install(sig, OnFatalSignal);
    for (int sig : EndingSignals()) Install(sig, OnFatalSignal);
}

}  // namespace

void StartTerminal(Console& console) {
    StartRendering(console.screen);
    StartKeyboard(console.keyboard);
    g_saved.raw = console.keyboard.raw;
    g_saved.in_fd = console.keyboard.in_fd;
    g_saved.out_fd = console.screen.out_fd;
    g_saved.mode = console.keyboard.saved;
    g_saved.raw_mode = console.keyboard.raw_mode;
    g_saved.rendering = console.screen.mode == RenderMode::Terminal;
    g_saved.active = 1;
    ::signal(SIGPIPE, SIG_IGN);
    // A write beyond the file size limit fails (and reaches the error stop)
    // instead of killing the program in the middle of a line.
    ::signal(SIGXFSZ, SIG_IGN);
    InstallEnding();
    Install(SIGHUP, OnHangUp);
    Install(SIGINT, OnBreak);
    // A stop gives the terminal back in its own mode, whether we changed its
    // input mode, its picture or both.
    if (g_saved.raw || g_saved.rendering) Install(SIGTSTP, OnStop);
    if (g_saved.rendering) Install(SIGWINCH, OnResize);
}

void StopTerminal(Console& console) {
    g_saved.active = 0;
    StopRendering(console.screen);
    StopKeyboard(console.keyboard);
    // What print commands said could not be shown on the picture.
    ShowPrinterMessages(console.printer);
}

}  // namespace peld
