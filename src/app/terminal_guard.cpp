#include "app/terminal_guard.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include "app/run_state.h"

namespace peld {

namespace {

// What a signal handler needs to put the terminal back.
struct SavedTerminal {
    bool active = false;
    bool raw = false;
    bool rendering = false;
    int in_fd = 0;
    termios mode{};
};
SavedTerminal g_saved;

void OnSignal(int sig) {
    if (g_saved.raw) ::tcsetattr(g_saved.in_fd, TCSAFLUSH, &g_saved.mode);
    if (g_saved.rendering) {
        static const char reset[] = "\x1b[0m\x1b[r\x1b[25;1H\r\n";
        ssize_t ignored = ::write(1, reset, sizeof reset - 1);
        (void)ignored;
    }
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

}  // namespace

void StartTerminal(RunState& state) {
    StartRendering(state.screen);
    StartKeyboard(state.keyboard);
    g_saved.raw = state.keyboard.raw;
    g_saved.in_fd = state.keyboard.in_fd;
    g_saved.mode = state.keyboard.saved;
    g_saved.rendering = state.screen.mode == RenderMode::Terminal;
    g_saved.active = true;
    ::signal(SIGPIPE, SIG_IGN);
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) ::sigaction(sig, &sa, nullptr);
}

void StopTerminal(RunState& state) {
    StopRendering(state.screen);
    StopKeyboard(state.keyboard);
    g_saved.active = false;
}

}  // namespace peld
