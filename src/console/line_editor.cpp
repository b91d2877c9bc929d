#include "console/line_editor.h"

#include <cerrno>

#include "console/break_exit.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "os/signals.h"
#include "os/terminal.h"

namespace peld {

namespace {

// How long the rest of an escape sequence may take to arrive after ESC; a lone
// ESC key is ignored.
constexpr int kEscapeWaitMs = 50;

enum class Key { None, Char, Enter, Backspace, Delete, Left, Right, Home, End, Up, Down, KillLine, Break, Ended };

constexpr int kEndOfInput = -1;
constexpr int kTimedOut = -2;
constexpr int kBreak = 3;  // Ctrl-C, typed or as a signal

// The next input byte. Waits at most `timeout_ms` when it is 0 or more.
int ReadByte(Keyboard& kb, Screen& screen, int timeout_ms) {
    for (;;) {
        if (TakeBreak()) return kBreak;
        if (kb.pos < kb.pending.size()) return static_cast<unsigned char>(kb.pending[kb.pos++]);
        kb.pending.clear();
        kb.pos = 0;
        if (kb.input_ended || InputHungUp()) return kEndOfInput;
        if (timeout_ms >= 0) {
            InputWait w = WaitForInput(kb.in_fd, timeout_ms);
            if (w == InputWait::TimedOut) return kTimedOut;
            if (w == InputWait::Failed) return kEndOfInput;
            if (w == InputWait::Interrupted) continue;
        } else {
            // A stop during the work before this question: draw the screen anew.
            if (TakeResumed()) RepaintScreen(screen);
            FlushScreen(screen);
        }
        char buf[256];
        long n = ReadInput(kb.in_fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) {
            if (TakeResumed()) RepaintScreen(screen);
            continue;
        }
        if (n <= 0) {
            kb.input_ended = true;
            return kEndOfInput;
        }
        kb.pending.assign(buf, static_cast<std::size_t>(n));
    }
}

// The key an escape sequence stands for: ESC [ or ESC O, parameters, a final byte.
Key ReadEscape(Keyboard& kb, Screen& screen) {
    int b = ReadByte(kb, screen, kEscapeWaitMs);
    if (b == kEndOfInput) return Key::Ended;
    if (b == kBreak) return Key::Break;
    if (b != '[' && b != 'O') return Key::None;
    int first_param = -1;
    for (int count = 0; count < 16; ++count) {
        int c = ReadByte(kb, screen, kEscapeWaitMs);
        if (c == kEndOfInput) return Key::Ended;
        if (c == kTimedOut) return Key::None;
        if (c == kBreak) return Key::Break;
        if (c >= '0' && c <= '9') {
            first_param = (first_param < 0 ? 0 : first_param) * 10 + (c - '0');
            if (first_param > 1000) first_param = 1000;
            continue;
        }
        if (c == ';') {
            // later parameters (modifier keys) do not change the key
            for (int more = 0; more < 16; ++more) {
                c = ReadByte(kb, screen, kEscapeWaitMs);
                if (c == kEndOfInput) return Key::Ended;
                if (c == kTimedOut) return Key::None;
                if (c == kBreak) return Key::Break;
                if (c >= 0x40 && c <= 0x7E) break;
            }
        }
        if (c < 0x40 || c > 0x7E) continue;
        switch (c) {
            case 'A': return Key::Up;
            case 'B': return Key::Down;
            case 'C': return Key::Right;
            case 'D': return Key::Left;
            case 'H': return Key::Home;
            case 'F': return Key::End;
            case '~':
                if (first_param == 1 || first_param == 7) return Key::Home;
                if (first_param == 4 || first_param == 8) return Key::End;
                if (first_param == 3) return Key::Delete;
                return Key::None;
            default: return Key::None;
        }
    }
    return Key::None;
}

Key ReadKey(Keyboard& kb, Screen& screen, unsigned char& ch) {
    int c = ReadByte(kb, screen, -1);
    if (c < 0) return Key::Ended;
    ch = static_cast<unsigned char>(c);
    switch (c) {
        case 3: return Key::Break;
        case '\r':
            // a CR LF pair (pasted text) is one Enter
            if (kb.pos < kb.pending.size() && kb.pending[kb.pos] == '\n') ++kb.pos;
            return Key::Enter;
        case '\n': return Key::Enter;
        case 127:
        case 8: return Key::Backspace;
        case 4: return Key::Delete;
        case 1: return Key::Home;
        case 5: return Key::End;
        case 2: return Key::Left;
        case 6: return Key::Right;
        case 16: return Key::Up;
        case 14: return Key::Down;
        case 21: return Key::KillLine;
        case 27: return ReadEscape(kb, screen);
        default: return c >= 32 ? Key::Char : Key::None;
    }
}

// The answer on the screen: where it starts, followed through scrolling.
struct Echo {
    Screen& screen;
    int start_row;
    int start_col;
    long long scrolls;

    explicit Echo(Screen& s) : screen(s), start_row(s.row), start_col(s.col), scrolls(s.scrolls) {}

    // Rows that scrolled away since the last look move the answer up.
    void Follow() {
        start_row -= static_cast<int>(screen.scrolls - scrolls);
        scrolls = screen.scrolls;
    }
    // The cursor to character `index` of the answer.
    void Place(std::size_t index) {
        int offset = start_col - 1 + static_cast<int>(index);
        MoveCursor(screen, start_row + offset / kScreenColumns, offset % kScreenColumns + 1);
    }
    // Writes the answer from `from` on, then `erase` blanks over characters that
    // are gone, and puts the cursor at `cursor`.
    void Redraw(const std::string& line, std::size_t from, std::size_t erase, std::size_t cursor) {
        Place(from);
        ScreenWrite(screen, std::string_view(line).substr(from));
        ScreenWrite(screen, std::string(erase, ' '));
        Follow();
        Place(cursor);
    }
};

}  // namespace

std::string EditLine(Keyboard& kb, Screen& screen) {
    // A transcript shows the finished answer only, as if it had come from a pipe.
    const bool live = screen.mode != RenderMode::Transcript;
    Echo echo(screen);
    std::string line;
    std::size_t cursor = 0;
    std::size_t recall = kb.history.size();  // history entry shown; size(): the new line
    std::string draft;                       // the new line while older answers are shown

    auto replace = [&](const std::string& text) {
        std::size_t old = line.size();
        line = text;
        cursor = line.size();
        if (live) echo.Redraw(line, 0, old > line.size() ? old - line.size() : 0, cursor);
    };
    auto finish = [&] {
        if (live) {
            echo.Place(line.size());
        } else {
            ScreenWrite(screen, line);
        }
    };

    for (;;) {
        unsigned char ch = 0;
        switch (ReadKey(kb, screen, ch)) {
            case Key::None: break;
            case Key::Ended: finish(); ThrowAnswersRanOut(screen);
            case Key::Break: finish(); ThrowBreak(screen);
            case Key::Enter:
                finish();
                ScreenLineEnd(screen);
                return line;
            case Key::Char:
                if (line.size() >= kMaxAnswer) {
                    Bell(screen);
                    break;
                }
                line.insert(cursor, 1, static_cast<char>(ch));
                ++cursor;
                if (!live) break;
                if (cursor == line.size()) {
                    ScreenWrite(screen, std::string_view(line).substr(cursor - 1));
                    echo.Follow();
                } else {
                    echo.Redraw(line, cursor - 1, 0, cursor);
                }
                break;
            case Key::Backspace:
                if (cursor == 0) break;
                line.erase(--cursor, 1);
                if (live) echo.Redraw(line, cursor, 1, cursor);
                break;
            case Key::Delete:
                if (cursor >= line.size()) break;
                line.erase(cursor, 1);
                if (live) echo.Redraw(line, cursor, 1, cursor);
                break;
            case Key::Left:
                if (cursor > 0) --cursor;
                if (live) echo.Place(cursor);
                break;
            case Key::Right:
                if (cursor < line.size()) ++cursor;
                if (live) echo.Place(cursor);
                break;
            case Key::Home:
                cursor = 0;
                if (live) echo.Place(cursor);
                break;
            case Key::End:
                cursor = line.size();
                if (live) echo.Place(cursor);
                break;
            case Key::Up:
                if (recall == 0) break;
                if (recall == kb.history.size()) draft = line;
                replace(kb.history[--recall]);
                break;
            case Key::Down:
                if (recall >= kb.history.size()) break;
                ++recall;
                replace(recall == kb.history.size() ? draft : kb.history[recall]);
                break;
            case Key::KillLine: replace(std::string()); break;
        }
    }
}

}  // namespace peld
