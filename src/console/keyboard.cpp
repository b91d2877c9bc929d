#include "console/keyboard.h"

#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdio>

#include "console/line_editor.h"
#include "console/screen.h"
#include "errors/failure.h"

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
        ssize_t n = ::read(kb.in_fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            kb.input_ended = true;
            return false;
        }
        kb.pending.append(buf, static_cast<std::size_t>(n));
        return true;
    }
}

[[noreturn]] void AnswersRanOut(Screen& screen) {
    if (screen.col != 1) ScreenLineEnd(screen);
    ScreenWrite(screen, "*Break*");
    ScreenLineEnd(screen);
    FlushScreen(screen);
    std::fputs("peld: the answers ran out while a question was waiting\n", stderr);
    throw ProgramEnd{1};
}

// One answer per line from a pipe, a file or a script, echoed after the prompt.
std::string ReadPipedLine(Keyboard& kb, Screen& screen) {
    std::size_t end;
    for (;;) {
        end = kb.pending.find('\n', kb.pos);
        if (end != std::string::npos) break;
        if (!ReadMore(kb)) {
            if (kb.pos >= kb.pending.size()) AnswersRanOut(screen);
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
    kb.history.push_back(line);
    return line;
}

void StartKeyboard(Keyboard& kb) {
    kb.in_fd = 0;
    if (::isatty(kb.in_fd) == 1 && ::tcgetattr(kb.in_fd, &kb.saved) == 0) {
        termios raw = kb.saved;
        raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG | IEXTEN));
        raw.c_iflag &= static_cast<tcflag_t>(~(IXON | ICRNL | INLCR | IGNCR));
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        if (::tcsetattr(kb.in_fd, TCSAFLUSH, &raw) == 0) {
            kb.raw = true;
            kb.mode = KeyboardMode::Terminal;
            return;
        }
    }
    kb.mode = KeyboardMode::Pipe;
}

void StopKeyboard(Keyboard& kb) {
    if (kb.raw) {
        ::tcsetattr(kb.in_fd, TCSAFLUSH, &kb.saved);
        kb.raw = false;
    }
}

}  // namespace peld
