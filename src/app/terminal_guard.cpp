#include "app/terminal_guard.h"

#include <csignal>

#include "console/console.h"
#include "os/signals.h"
#include "os/terminal.h"
#include "os/write_all.h"

namespace peld {

namespace {

// What a signal handler needs to put the terminal back: copied before the
// handlers are installed, read only by them. The input mode itself is held by
// os/terminal.
struct SavedTerminal {
    volatile sig_atomic_t active = 0;
    bool raw = false;
    bool rendering = false;
    int out_fd = 1;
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
    if (g_saved.raw) PutBackInputMode();
    if (g_saved.rendering) WriteRaw(kReset, sizeof kReset - 1);
}

void Retake() {
    if (g_saved.active && g_saved.raw) RetakeRawInput();
    if (g_saved.active && g_saved.rendering) WriteRaw(kRetake, sizeof kRetake - 1);
}

}  // namespace

void StartTerminal(Console& console, const Environment& env) {
    StartRendering(console.screen, env);
    StartKeyboard(console.keyboard);
    g_saved.raw = console.keyboard.raw;
    g_saved.out_fd = console.screen.out_fd;
    g_saved.rendering = console.screen.mode == RenderMode::Terminal;
    g_saved.active = 1;
    TerminalHandlers handlers;
    handlers.put_back = PutBack;
    handlers.retake = Retake;
    // A stop gives the terminal back in its own mode, whether we changed its
    // input mode, its picture or both.
    handlers.stop = g_saved.raw || g_saved.rendering;
    handlers.resize = g_saved.rendering;
    InstallTerminalSignals(handlers);
}

void StopTerminal(Console& console) {
    g_saved.active = 0;
    StopRendering(console.screen);
    StopKeyboard(console.keyboard);
    // What print commands said could not be shown on the picture.
    ShowPrinterMessages(console.printer);
}

}  // namespace peld
