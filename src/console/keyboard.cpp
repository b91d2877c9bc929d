#include "console/keyboard.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "console/break_exit.h"
#include "console/line_editor.h"
#include "console/screen.h"
#include "os/is_terminal.h"
#include "os/signals.h"
#include "os/terminal.h"

namespace peld {

namespace {

// Reads more bytes from the input into `pending`; false when it has ended.
bool ReadMore(Keyboard& kb) {
    if (kb.mode == KeyboardMode::Scripted || kb.input_ended) return false;
    if (kb.pos > 0) {
        kb.pending.erase(0, kb.pos);
        kb.pos = 0;
    }
    char buf[4096];
    for (;;) {
        long n = ReadInput(kb.in_fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) {
            // The caller looks at the break, or draws the screen anew after a
            // stop or a resize.
            if (BreakWaiting() || ResumeWaiting() || ResizeWaiting()) return true;
            if (!InputHungUp()) continue;
        }
        if (n <= 0) {
            kb.input_ended = true;
            return false;
        }
        kb.pending.append(buf, static_cast<std::size_t>(n));
        return true;
    }
}

// One answer per line from a pipe, a file or a script, echoed after the prompt.
std::string ReadPipedLine(Keyboard& kb, Screen& screen) {
    std::size_t end;
    for (;;) {
        if (TakeBreak()) ThrowBreak(screen);
        // Continued after a stop, or resized: the screen is drawn anew.
        bool resumed = TakeResumed();
        bool resized = TakeResized();
        if (resumed || resized) RepaintScreen(screen);
        end = kb.pending.find('\n', kb.pos);
        if (end != std::string::npos) break;
        if (!ReadMore(kb)) {
            if (kb.pos >= kb.pending.size()) ThrowAnswersRanOut(screen);
            end = kb.pending.size();
            break;
        }
    }
    std::string line = kb.pending.substr(kb.pos, end - kb.pos);
    kb.pos = end < kb.pending.size() ? end + 1 : end;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::size_t ctrl_c = line.find('\x03');
    if (ctrl_c != std::string::npos) {
        ScreenWrite(screen, std::string_view(line).substr(0, std::min(ctrl_c, kMaxAnswer)));
        ThrowBreak(screen);
    }
    if (line.size() > kMaxAnswer) {
        line.resize(kMaxAnswer);
        Bell(screen);
    }
    ScreenWrite(screen, line);
    ScreenLineEnd(screen);
    return line;
}

}  // namespace

std::string ReadAnswerLine(Keyboard& kb, Screen& screen) {
    FlushScreen(screen);
    std::string line = kb.mode == KeyboardMode::Terminal ? EditLine(kb, screen) : ReadPipedLine(kb, screen);
    if (kb.mode == KeyboardMode::Terminal && !line.empty() && (kb.history.empty() || kb.history.back() != line))
        kb.history.push_back(line);
    return line;
}

void ScriptAnswers(Keyboard& kb, std::string script) {
    kb.mode = KeyboardMode::Scripted;
    kb.pending = std::move(script);
    kb.pos = 0;
    kb.input_ended = true;
}

bool ScriptUsedUp(const Keyboard& kb) { return kb.pos >= kb.pending.size(); }

void StartKeyboard(Keyboard& kb) {
    kb.in_fd = 0;
    // Signals stay on in raw input: Ctrl-C also ends long work, Ctrl-Z stops
    // the program.
    kb.raw = TakeRawInput(kb.in_fd);
    kb.mode = kb.raw ? KeyboardMode::Terminal : KeyboardMode::Pipe;
}

void StopKeyboard(Keyboard& kb) {
    if (kb.raw) {
        GiveBackInput();
        kb.raw = false;
    }
}

}  // namespace peld
