#include "console/screen.h"

#include <langinfo.h>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <cerrno>

#include "console/break_exit.h"
#include "os/clock.h"
#include "os/environment.h"
#include "os/is_terminal.h"
#include "os/signals.h"
#include "os/terminal.h"
#include "os/write_all.h"
#include "text/cp437.h"

namespace peld {

namespace {

constexpr int kAnsiForeground[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
constexpr int kAnsiBackground[8] = {40, 44, 42, 46, 41, 45, 43, 47};

Cell& At(Screen& s, int row, int col) {
    return s.cells[static_cast<std::size_t>((row - 1) * kScreenColumns + (col - 1))];
}

void AppendNumber(std::string& out, int n) {
    char buf[12];
    int len = 0;
    char tmp[12];
    do {
        tmp[len++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0);
    for (int i = 0; i < len; ++i) buf[i] = tmp[len - 1 - i];
    out.append(buf, static_cast<std::size_t>(len));
}

void TermMoveTo(Screen& s, int row, int col) {
    if (s.view.row == row && s.view.col == col) return;
    s.out += "\x1b[";
    AppendNumber(s.out, row);
    s.out += ';';
    AppendNumber(s.out, col);
    s.out += 'H';
    s.view.row = row;
    s.view.col = col;
}

void TermColoursOf(Screen& s, int fg, int bg) {
    if (!s.colour) return;
    if (s.view.fg == fg && s.view.bg == bg) return;
    s.out += "\x1b[0;";
    AppendNumber(s.out, kAnsiForeground[fg & 15]);
    s.out += ';';
    AppendNumber(s.out, kAnsiBackground[bg & 7]);
    s.out += 'm';
    s.view.fg = fg;
    s.view.bg = bg;
}

void TermColours(Screen& s) { TermColoursOf(s, s.fg, s.bg); }

void AppendGlyph(Screen& s, unsigned char c) {
    if (c < 127) {
        s.out += static_cast<char>(c);
    } else if (s.utf8) {
        s.out += Cp437Glyph(c);
    } else {
        s.out += '?';
    }
}

void ScrollUp(Screen& s) {
    ++s.scrolls;
    std::memmove(&At(s, 1, 1), &At(s, 2, 1), sizeof(Cell) * kScreenColumns * (kScrollRows - 1));
    for (int c = 1; c <= kScreenColumns; ++c) At(s, kScrollRows, c) = Cell{' ', s.fg, s.bg};
    // More than a region's worth of scrolls leaves nothing of the old rows.
    if (s.mode == RenderMode::Terminal && s.view.pending_scrolls < kScrollRows) ++s.view.pending_scrolls;
}

// Two cells look alike: the same character, and with colours the same
// background and, unless it is a blank, the same foreground.
bool SameOnTerminal(const Screen& s, const Cell& a, const Cell& b) {
    if (a.ch != b.ch) return false;
    if (!s.colour) return true;
    return a.bg == b.bg && (a.ch == ' ' || a.fg == b.fg);
}

// The terminal's cursor to a cell: a short run of cells the terminal already
// shows, just before it on the same row, is sent again rather than jumped.
void MoveOrSend(Screen& s, int row, int col) {
    if (s.view.row == row && s.view.col < col && col - s.view.col <= 6) {
        for (int g = s.view.col; g < col; ++g) {
            const Cell& same = At(s, row, g);
            TermColoursOf(s, same.fg, same.bg);
            AppendGlyph(s, same.ch);
        }
        s.view.col = col;
    }
    TermMoveTo(s, row, col);
}

// Brings the terminal to the model: the scrolls, then every cell that differs
// from what the terminal shows, and the cursor. A terminal that is too small
// keeps its notice; it gets the whole screen once it is large enough.
void DrawChanges(Screen& s) {
    if (s.view.too_small) return;
    if (s.view.pending_scrolls > 0) {
        // Line feeds at the bottom of the scrolling region scroll it; the new
        // rows take the current background.
        int k = s.view.pending_scrolls < kScrollRows ? s.view.pending_scrolls : kScrollRows;
        TermColours(s);
        TermMoveTo(s, kScrollRows, 1);
        s.out.append(static_cast<std::size_t>(k), '\n');
        s.view.row = 0;  // the terminal's column after a line feed is not ours to know
        Cell* shown = s.view.cells.data();
        std::memmove(shown, shown + k * kScreenColumns,
                     sizeof(Cell) * static_cast<std::size_t>(kScreenColumns * (kScrollRows - k)));
        for (int i = (kScrollRows - k) * kScreenColumns; i < kScrollRows * kScreenColumns; ++i)
            shown[i] = Cell{' ', s.fg, s.bg};
        s.view.pending_scrolls = 0;
    }
    for (int r = 1; r <= kScreenRows; ++r) {
        for (int c = 1; c <= kScreenColumns; ++c) {
            const Cell& want = At(s, r, c);
            Cell& have = s.view.cells[static_cast<std::size_t>((r - 1) * kScreenColumns + (c - 1))];
            if (SameOnTerminal(s, want, have)) continue;
            MoveOrSend(s, r, c);
            TermColoursOf(s, want.fg, want.bg);
            AppendGlyph(s, want.ch);
            have = want;
            if (++s.view.col > kScreenColumns) s.view.row = 0;
        }
    }
    MoveOrSend(s, s.row, s.col);
}

// The cursor to the next row, scrolling on row 24.
void NextRow(Screen& s) {
    s.col = 1;
    if (s.row >= kScrollRows) {
        s.row = kScrollRows;
        ScrollUp(s);
    } else {
        ++s.row;
    }
}

// Within a piece of output the piece's end looks instead.
void MaybeFlushScreen(Screen& s) {
    if (s.pieces_open == 0) FlushScreenIfDue(s);
}

}  // namespace

void FlushScreenIfDue(Screen& s) {
    // Ctrl-C during long work ends the program at the next output.
    if (TakeBreak()) ThrowBreak(s);
    if (s.mode == RenderMode::None) return;
    // Continued after a stop during long work: the terminal lost our colours,
    // scrolling region and picture, so it is drawn anew.
    if (TakeResumed()) RepaintScreen(s);
    if (s.out.size() > 32768 || MonotonicMs() - s.last_flush_ms >= 50) FlushScreen(s);
}

void ScreenWrite(Screen& s, std::string_view text) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 32) {  // control characters take no column and are not sent
            ++i;
            continue;
        }
        // Plain characters up to the end of the row go in one piece; a byte of
        // 127 or more goes alone, as its glyph.
        std::size_t room = static_cast<std::size_t>(kScreenColumns - s.col + 1);
        std::size_t j = i;
        while (j < n && j - i < room) {
            unsigned char d = static_cast<unsigned char>(text[j]);
            if (d < 32 || d >= 127) break;
            ++j;
        }
        if (j == i) j = i + 1;
        std::size_t len = j - i;
        Cell* cell = &At(s, s.row, s.col);
        for (std::size_t k = 0; k < len; ++k) cell[k] = Cell{static_cast<unsigned char>(text[i + k]), s.fg, s.bg};
        if (s.mode == RenderMode::Transcript) {
            if (c >= 127)
                AppendGlyph(s, c);
            else
                s.out.append(text.data() + i, len);
        }
        s.col += static_cast<int>(len);
        i = j;
        if (s.col > kScreenColumns) {
            if (s.mode == RenderMode::Transcript) s.out += '\n';
            NextRow(s);
        }
    }
    MaybeFlushScreen(s);
}

void ScreenLineEnd(Screen& s) {
    if (s.mode == RenderMode::Transcript) s.out += '\n';
    NextRow(s);
    MaybeFlushScreen(s);
}

void ClearScreen(Screen& s) {
    for (Cell& c : s.cells) c = Cell{' ', s.fg, s.bg};
    if (s.mode == RenderMode::Terminal && !s.view.too_small) {
        // The clear is sent at once; what was drawn before it no longer matters.
        // (A terminal that is too small keeps its notice.)
        TermColours(s);
        s.out += "\x1b[2J";
        s.view.row = 0;
        s.view.cells = s.cells;
        s.view.pending_scrolls = 0;
    } else if (s.mode == RenderMode::Transcript) {
        if (s.col != 1) s.out += '\n';
    }
    s.row = 1;
    s.col = 1;
}

void MoveCursor(Screen& s, int row, int column) {
    if (row < 1) row = 1;
    if (row > kScreenRows) row = kScreenRows;
    if (column < 1) column = 1;
    if (column > kScreenColumns) column = kScreenColumns;
    if (s.mode == RenderMode::Transcript) {
        if (s.col != 1) s.out += '\n';
        s.out.append(static_cast<std::size_t>(column - 1), ' ');
    }
    s.row = row;
    s.col = column;
    MaybeFlushScreen(s);
}

void SetColours(Screen& s, int foreground, int background) {
    s.fg = static_cast<std::uint8_t>(foreground & 15);
    s.bg = static_cast<std::uint8_t>(background & 7);
}

void Bell(Screen& s) {
    ++s.bells;
    if (s.mode == RenderMode::Terminal) DrawChanges(s);
    if (s.mode != RenderMode::None) s.out += '\a';
}

namespace {

// Sends the rendered bytes. The screen does not fail: what cannot be shown
// is dropped.
void SendOut(Screen& s) {
    WriteAll(s.out_fd, s.out);
    s.out.clear();
}

bool TooSmall(int columns, int rows) {
    return columns > 0 && rows > 0 && (columns < kScreenColumns || rows < kScreenRows);
}

// The notice a terminal that is too small shows, in its top-left corner, in
// its own colours, wrapped by the program at the terminal's width.
void ShowNotice(Screen& s) {
    s.out += "\x1b[r\x1b[2J";
    std::string notice = "peld needs an 80x25 terminal (this one is ";
    AppendNumber(notice, s.view.columns);
    notice += 'x';
    AppendNumber(notice, s.view.rows);
    notice += ')';
    const std::size_t width = static_cast<std::size_t>(s.view.columns);
    for (int row = 1; row <= s.view.rows && static_cast<std::size_t>(row - 1) * width < notice.size(); ++row) {
        s.view.row = 0;
        TermMoveTo(s, row, 1);
        s.out.append(notice, static_cast<std::size_t>(row - 1) * width, width);
    }
    s.view.row = 0;
}

// Everything the terminal shows is sent anew: the notice while the terminal is
// too small, else the scrolling region and a clear in the current colours,
// after which every cell that is not a blank of those colours is drawn at the
// next flush.
void Redraw(Screen& s) {
    s.out += "\x1b[0m";
    s.view.fg = s.view.bg = -1;
    s.view.row = 0;
    s.view.pending_scrolls = 0;
    if (s.view.too_small) {
        ShowNotice(s);
        return;
    }
    s.out += "\x1b[1;24r";
    TermColours(s);
    s.out += "\x1b[2J";
    // Nothing of the picture is left but blanks in the current colours.
    for (Cell& c : s.view.cells) c = Cell{' ', s.fg, s.bg};
}

// The terminal's size as it reports it; left as it was when it does not.
void MeasureTerminal(Screen& s, int& columns, int& rows) { WindowSize(s.out_fd, columns, rows); }

// The size asked again, and everything sent anew for it.
void Resized(Screen& s) {
    int columns = s.view.columns, rows = s.view.rows;
    MeasureTerminal(s, columns, rows);
    SetTerminalSize(s, columns, rows);
}

}  // namespace

void FlushScreen(Screen& s) {
    if (s.mode == RenderMode::Terminal) {
        if (TakeResized()) Resized(s);
        DrawChanges(s);
    }
    SendOut(s);
    s.last_flush_ms = MonotonicMs();
}

void StartRendering(Screen& s, const Environment& env) {
    bool tty = IsTerminal(s.out_fd);
    s.mode = (tty && env.term != "dumb") ? RenderMode::Terminal : RenderMode::Transcript;
    s.colour = s.mode == RenderMode::Terminal && !env.no_color;
    const char* old = std::setlocale(LC_CTYPE, nullptr);
    std::string saved = old ? old : "C";
    if (std::setlocale(LC_CTYPE, "")) {
        const char* cs = nl_langinfo(CODESET);
        s.utf8 = cs && (std::strcmp(cs, "UTF-8") == 0 || std::strcmp(cs, "utf8") == 0);
    }
    std::setlocale(LC_CTYPE, saved.c_str());
    if (s.mode == RenderMode::Terminal) {
        MeasureTerminal(s, s.view.columns, s.view.rows);
        s.view.too_small = TooSmall(s.view.columns, s.view.rows);
        if (s.view.too_small) {
            Redraw(s);
        } else {
            s.out += "\x1b[1;24r";  // rows 1 to 24 scroll
            s.view.row = 0;
        }
    }
    s.last_flush_ms = MonotonicMs();
}

void StopRendering(Screen& s) {
    if (s.mode == RenderMode::Terminal) {
        DrawChanges(s);
        s.out += "\x1b[0m\x1b[r";
        s.view.row = 0;
        s.view.fg = s.view.bg = -1;
        TermMoveTo(s, kScreenRows, 1);
        s.out += "\r\n";
        s.view.row = 0;
        SendOut(s);
    } else if (s.mode == RenderMode::Transcript) {
        FlushScreen(s);
    }
    s.mode = RenderMode::None;
}

void RepaintScreen(Screen& s) {
    if (s.mode != RenderMode::Terminal) return;
    // The terminal may have changed its size while another program had it.
    Resized(s);
    FlushScreen(s);
}

void SetTerminalSize(Screen& s, int columns, int rows) {
    s.view.columns = columns;
    s.view.rows = rows;
    s.view.too_small = TooSmall(columns, rows);
    // Terminals differ in what they keep of the picture and the scrolling
    // region when they change size, so all of it is sent again.
    if (s.mode == RenderMode::Terminal) Redraw(s);
}

std::string RowText(const Screen& s, int row) {
    std::string text;
    text.reserve(kScreenColumns);
    for (int c = 1; c <= kScreenColumns; ++c) text += static_cast<char>(CellAt(s, row, c).ch);
    return text;
}

const Cell& CellAt(const Screen& s, int row, int column) {
    return s.cells[static_cast<std::size_t>((row - 1) * kScreenColumns + (column - 1))];
}

}  // namespace peld
