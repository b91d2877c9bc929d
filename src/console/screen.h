// The 80x25 screen model and its rendering to a terminal or a transcript.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace peld {

struct Environment;

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;
inline constexpr int kScrollRows = 24;  // rows 1 to 24 scroll

struct Cell {
    unsigned char ch = ' ';
    std::uint8_t fg = 7;
    std::uint8_t bg = 0;
};

enum class RenderMode {
    None,        // the model only (in-process runs)
    Terminal,    // ANSI/VT100 sequences
    Transcript,  // the characters in order, a line end as \n
};

// What the terminal shows, as far as the renderer knows it. Terminal mode
// draws the model at each flush as a function of the two: the scrolls since
// the last flush, then only the cells that differ from these.
struct TerminalView {
    std::array<Cell, kScreenColumns * kScreenRows> cells{};
    int pending_scrolls = 0;  // scrolls of the model not yet sent
    int row = 0;              // the terminal's cursor; 0: unknown
    int col = 0;
    int fg = -1;  // its colours; -1: unknown
    int bg = -1;
    // Its size, 0 when it is not known (taken as large enough). While it is
    // smaller than 80x25 it shows a short notice instead of the picture; the
    // model goes on as before.
    int columns = 0;
    int rows = 0;
    bool too_small = false;
};

// The model, what it is rendered to, and the terminal's view of it.
struct Screen {
    std::array<Cell, kScreenColumns * kScreenRows> cells{};
    int row = 1;  // cursor, counted from 1
    int col = 1;
    std::uint8_t fg = 7;
    std::uint8_t bg = 0;
    int bells = 0;          // bells sounded, for tests
    long long scrolls = 0;  // times rows 1 to 24 scrolled up (the line editor follows its text)

    RenderMode mode = RenderMode::None;
    bool colour = true;  // send colour sequences (terminal mode, NO_COLOR unset)
    bool utf8 = false;   // show bytes 128-255 as code page 437 glyphs
    int out_fd = 1;
    std::string out;  // rendered bytes not yet sent
    long long last_flush_ms = 0;
    // Writes that make one piece of output together (ScreenPiece): the age of
    // the last flush is looked at once, after the last of them.
    int pieces_open = 0;
    TerminalView view;  // terminal mode only
};

// Characters of code 32 and above take a column; a character written in column
// 80 moves the cursor to the next row. Control characters are skipped.
void ScreenWrite(Screen& s, std::string_view text);
// Cursor to column 1 of the next row; on row 24 rows 1 to 24 scroll up.
void ScreenLineEnd(Screen& s);
void ClearScreen(Screen& s);
void MoveCursor(Screen& s, int row, int column);
void SetColours(Screen& s, int foreground, int background);
// In terminal mode what was written before the bell is drawn first, so that
// the terminal sees both in the program's order.
void Bell(Screen& s);

// Draws what changed and sends the rendered bytes; called before every
// question and during long work.
void FlushScreen(Screen& s);
// What every write does after it: a break or a continue noted meanwhile is
// acted on (a break ends the program here), and the output is flushed when
// the last flush is older than 50 ms or much is waiting.
void FlushScreenIfDue(Screen& s);

// The writes of one piece of output, a progress row say, made while it is
// alive: they look at the clock and for a break not each, but once at the
// piece's end (End), where a break can end the program. A piece left by an
// exception only lets the writes after it look again.
class ScreenPiece {
public:
    explicit ScreenPiece(Screen& s) : s_(s) { ++s_.pieces_open; }
    ScreenPiece(const ScreenPiece&) = delete;
    ScreenPiece& operator=(const ScreenPiece&) = delete;
    ~ScreenPiece() {
        if (open_) --s_.pieces_open;
    }
    void End() {
        --s_.pieces_open;
        open_ = false;
        FlushScreenIfDue(s_);
    }

private:
    Screen& s_;
    bool open_ = true;
};

// Set up rendering for standard output: terminal mode on a terminal whose TERM
// is not dumb, transcript mode otherwise; colours unless NO_COLOR says none.
void StartRendering(Screen& s, const Environment& env);
// Puts back the scrolling region, colours and cursor of the terminal.
void StopRendering(Screen& s);
// Draws the whole screen again from the model, for the terminal's size as it
// is now (after the terminal was handed to another program for a while, or
// changed its size). A flush after SIGWINCH does so by itself.
void RepaintScreen(Screen& s);
// The terminal has a new size: the whole screen is drawn again, or the notice
// shown instead while the terminal is smaller than 80x25.
void SetTerminalSize(Screen& s, int columns, int rows);

// Test access: the text of one row (80 characters) and one cell.
std::string RowText(const Screen& s, int row);
const Cell& CellAt(const Screen& s, int row, int column);

}  // namespace peld
