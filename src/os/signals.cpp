#include "os/signals.h"

#include <signal.h>

#include <csignal>
#include <cstring>

namespace peld {

namespace {

volatile std::sig_atomic_t g_hung_up = 0;
volatile std::sig_atomic_t g_resumed = 0;
volatile std::sig_atomic_t g_resized = 0;
volatile std::sig_atomic_t g_break = 0;

}  // namespace

void NoteHangUp() noexcept { g_hung_up = 1; }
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
