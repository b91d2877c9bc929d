#include "os/signals.h"

#include <signal.h>

#include <unistd.h>

#include <csignal>
#include <cstring>

namespace peld {

namespace {

volatile std::sig_atomic_t g_hung_up = 0;
volatile std::sig_atomic_t g_resumed = 0;
volatile std::sig_atomic_t g_resized = 0;
volatile std::sig_atomic_t g_break = 0;
volatile std::sig_atomic_t g_ending = 0;

// The temporary files an ending signal removes. A slot is written whole
// before it is marked in use, and marked free before it is written again.
struct TempFileSlot {
    volatile std::sig_atomic_t used = 0;
    char path[4096] = {};
};
TempFileSlot g_temp_files[kTempFileSlots];

void RemoveTempFiles() {
    for (TempFileSlot& slot : g_temp_files)
        if (slot.used != 0) ::unlink(slot.path);
}

// The terminal's part in the handlers: set before they are installed, read
// only by them.
TerminalHandlers g_terminal;

void Install(int sig, void (*handler)(int), bool block_all) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    // The terminal is put back once, whichever ending signals come together.
    if (block_all) sigfillset(&sa.sa_mask);
    sa.sa_flags = 0;  // no restart: a waiting read returns and looks at the flags
    ::sigaction(sig, &sa, nullptr);
}

void IgnoreWriteSignals() {
    ::signal(SIGPIPE, SIG_IGN);
    ::signal(SIGXFSZ, SIG_IGN);
}

// Only async-signal-safe calls from here on.
void PutBack() {
    if (g_terminal.put_back != nullptr) g_terminal.put_back();
}

void OnFatalSignal(int sig) {
    RemoveTempFiles();
    PutBack();
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

void OnHangUp(int) { g_hung_up = 1; }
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
    Install(SIGTSTP, OnStop, false);
    if (g_terminal.retake != nullptr) g_terminal.retake();
    NoteResumed();
}

void OnUnwindingSignal(int sig) {
    g_ending = sig;
    g_break = 1;
}

}  // namespace

void NoteResumed() noexcept { g_resumed = 1; }
void NoteResized() noexcept { g_resized = 1; }
void NoteBreak() noexcept { g_break = 1; }

bool InputHungUp() noexcept { return g_hung_up != 0; }

bool TakeResumed() noexcept {
    if (g_resumed == 0) return false;
    g_resumed = 0;
    return true;
}

bool TakeResized() noexcept {
    if (g_resized == 0) return false;
    g_resized = 0;
    return true;
}

bool TakeBreak() noexcept {
    if (g_break == 0) return false;
    g_break = 0;
    return true;
}

bool ResumeWaiting() noexcept { return g_resumed != 0; }
bool ResizeWaiting() noexcept { return g_resized != 0; }
bool BreakWaiting() noexcept { return g_break != 0; }

int EndingSignal() noexcept { return g_ending; }

int NameTempFile(const std::string& path) noexcept {
    if (path.empty() || path.size() >= sizeof g_temp_files[0].path) return -1;
    for (int i = 0; i < kTempFileSlots; ++i) {
        TempFileSlot& slot = g_temp_files[i];
        if (slot.used != 0) continue;
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        slot.used = 1;
        return i;
    }
    return -1;
}

void ForgetTempFile(int slot) noexcept {
    if (slot >= 0 && slot < kTempFileSlots) g_temp_files[slot].used = 0;
}

std::vector<int> EndingSignals() {
    std::vector<int> signals = {SIGTERM, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGIO, SIGXCPU};
#ifdef SIGSTKFLT
    signals.push_back(SIGSTKFLT);
#endif
#ifdef SIGPWR
    signals.push_back(SIGPWR);
#endif
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) signals.push_back(sig);
    return signals;
}

static_assert(sizeof(sigset_t) <= 128, "the saved mask must hold a sigset_t");

EndingSignalsHeld::EndingSignalsHeld() {
    sigset_t hold;
    sigemptyset(&hold);
    for (int sig : EndingSignals()) sigaddset(&hold, sig);
    sigaddset(&hold, SIGINT);
    sigaddset(&hold, SIGHUP);
    sigset_t old;
    sigemptyset(&old);
    ::sigprocmask(SIG_BLOCK, &hold, &old);
    std::memcpy(saved_, &old, sizeof old);
}

EndingSignalsHeld::~EndingSignalsHeld() {
    sigset_t old;
    std::memcpy(&old, saved_, sizeof old);
    ::sigprocmask(SIG_SETMASK, &old, nullptr);
}

}  // namespace peld

namespace peld {

void InstallEndingSignals() {
    ::signal(SIGXFSZ, SIG_IGN);
    std::vector<int> signals = EndingSignals();
    signals.push_back(SIGINT);
    signals.push_back(SIGHUP);
    for (int sig : signals) {
        // A signal the program was started with ignored (nohup, a job in the
        // background) stays ignored.
        struct sigaction old {};
        if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        Install(sig, OnFatalSignal, true);
    }
}

void InstallTerminalSignals(const TerminalHandlers& terminal) {
    g_terminal = terminal;
    IgnoreWriteSignals();
    for (int sig : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGSYS, SIGTRAP}) Install(sig, OnFatalSignal, true);
    for (int sig : EndingSignals()) Install(sig, OnFatalSignal, true);
    Install(SIGHUP, OnHangUp, false);
    Install(SIGINT, OnBreak, false);
    if (terminal.stop) Install(SIGTSTP, OnStop, false);
    if (terminal.resize) Install(SIGWINCH, OnResize, false);
    // A signal that came while the unwinding policy held (before the terminal
    // was taken) ends the program now, as it would have then.
    if (int sig = g_ending; sig != 0 && sig != SIGINT && sig != SIGHUP) {
        g_ending = 0;
        OnFatalSignal(sig);
    }
}

void InstallUnwindingSignals() {
    IgnoreWriteSignals();
    std::vector<int> signals = EndingSignals();
    signals.push_back(SIGINT);
    signals.push_back(SIGHUP);
    for (int sig : signals) Install(sig, OnUnwindingSignal, false);
}

}  // namespace peld
