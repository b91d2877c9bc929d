// The screen model rendered for a terminal (ANSI sequences) and as a
// transcript, read back from a pipe.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "console/keyboard.h"
#include "console/screen.h"
#include "dialog/ask.h"
#include "dialog/questions.h"
#include "errors/failure.h"
#include "os/clock.h"
#include "os/environment.h"
#include "os/signals.h"
#include "run/run_state.h"
#include "support/test_run.h"

namespace peld {
namespace {

long long NowMs() { return MonotonicMs(); }

// A screen rendering into a pipe; Rendered() flushes and returns what was sent.
struct PipedScreen {
    Screen s;
    int fds[2] = {-1, -1};
    explicit PipedScreen(RenderMode mode, bool colour = true) {
        EXPECT_EQ(::pipe(fds), 0);
        ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
        s.mode = mode;
        s.colour = mode == RenderMode::Terminal && colour;
        s.out_fd = fds[1];
    }
    ~PipedScreen() {
        ::close(fds[0]);
        ::close(fds[1]);
    }
    std::string Rendered() {
        FlushScreen(s);
        std::string all;
        char buf[4096];
        ssize_t n;
        while ((n = ::read(fds[0], buf, sizeof buf)) > 0) all.append(buf, static_cast<std::size_t>(n));
        return all;
    }
};

bool Contains(const std::string& hay, const std::string& needle) { return hay.find(needle) != std::string::npos; }

TEST(ScreenTerminal, ColoursFollowTheAnsiMapping) {
    const int fg_codes[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
    const int bg_codes[8] = {40, 44, 42, 46, 41, 45, 43, 47};
    for (int fg = 0; fg < 16; ++fg) {
        for (int bg = 0; bg < 16; ++bg) {
            PipedScreen p(RenderMode::Terminal);
            SetColours(p.s, fg, bg);
            ScreenWrite(p.s, "x");
            std::string want = "\x1b[0;" + std::to_string(fg_codes[fg]) + ";" + std::to_string(bg_codes[bg % 8]) + "mx";
            EXPECT_TRUE(Contains(p.Rendered(), want)) << "fg " << fg << " bg " << bg;
            EXPECT_EQ(CellAt(p.s, 1, 1).bg, bg % 8);  // only the background modulo 8 is shown
            EXPECT_EQ(CellAt(p.s, 1, 1).fg, fg);
        }
    }
}

TEST(ScreenTerminal, NoColourSendsNoColourSequences) {
    PipedScreen p(RenderMode::Terminal, /*colour=*/false);
    SetColours(p.s, 4, 11);
    ClearScreen(p.s);
    ScreenWrite(p.s, "text");
    std::string out = p.Rendered();
    EXPECT_FALSE(Contains(out, "m")) << out;
    EXPECT_TRUE(Contains(out, "\x1b[2J"));
    EXPECT_TRUE(Contains(out, "text"));
    EXPECT_EQ(CellAt(p.s, 1, 1).bg, 3);  // the model keeps its colours
}

TEST(ScreenTerminal, ClearUsesTheCurrentColoursAndMovesHome) {
    PipedScreen p(RenderMode::Terminal);
    SetColours(p.s, 10, 0);
    ClearScreen(p.s);
    EXPECT_TRUE(Contains(p.Rendered(), "\x1b[0;92;40m\x1b[2J\x1b[1;1H"));
    EXPECT_EQ(CellAt(p.s, 25, 80).fg, 10);
}

TEST(ScreenTerminal, AbsoluteMovesAndProgramSideWrapping) {
    PipedScreen p(RenderMode::Terminal, false);
    MoveCursor(p.s, 14, 1);
    ScreenWrite(p.s, "WORKING ");
    ScreenWrite(p.s, std::string(72, 'a') + "bc");
    std::string out = p.Rendered();
    // Every row is reached by an absolute move, never by the terminal's wrap.
    EXPECT_TRUE(Contains(out, "\x1b[14;1HWORKING " + std::string(72, 'a') + "\x1b[15;1Hbc")) << out;
    // The flush leaves the terminal's cursor where the model's is.
    EXPECT_EQ(out.substr(out.size() - 2), "bc");
    MoveCursor(p.s, 20, 5);
    EXPECT_EQ(p.Rendered(), "\x1b[20;5H");
}

TEST(ScreenTerminal, LineEndOnRowTwentyFourScrollsTheRegion) {
    PipedScreen p(RenderMode::Terminal, false);
    MoveCursor(p.s, 24, 1);
    ScreenWrite(p.s, "last");
    ScreenLineEnd(p.s);
    ScreenWrite(p.s, "new");
    std::string out = p.Rendered();
    // The scroll is sent first, then the rows as they stand after it.
    EXPECT_TRUE(Contains(out, "\x1b[24;1H\n\x1b[23;1Hlast\x1b[24;1Hnew")) << out;
    EXPECT_EQ(std::string(RowText(p.s, 23), 0, 4), "last");
}

TEST(ScreenTerminal, AFlushSendsOnlyWhatChangedSinceTheLastOne) {
    PipedScreen p(RenderMode::Terminal, false);
    MoveCursor(p.s, 19, 1);
    ScreenWrite(p.s, "READING LOG LINE #   41 ");
    p.Rendered();
    // Many rewrites of the row between two flushes: the last one is sent, and
    // of it only the digits that changed.
    for (int n = 42; n <= 57; ++n) {
        MoveCursor(p.s, 19, 1);
        ScreenWrite(p.s, "READING LOG LINE #   " + std::to_string(n) + " ");
    }
    EXPECT_EQ(p.Rendered(), "\x1b[19;22H57 ");  // the blank is cheaper than a move
    EXPECT_EQ(p.Rendered(), "");                // nothing changed, the cursor is where it was
}

TEST(ScreenTerminal, ControlCharactersAreNeverSent) {
    PipedScreen p(RenderMode::Terminal, false);
    ScreenWrite(p.s, "a\x1b[31m\x07\r\nb\x1b]0;title\x07");
    std::string out = p.Rendered();
    EXPECT_TRUE(Contains(out, "a[31mb]0;title")) << out;
    EXPECT_FALSE(Contains(out, "\a"));
    EXPECT_FALSE(Contains(out, "\r"));
    EXPECT_FALSE(Contains(out, "\x1b[31m"));
}

TEST(ScreenTerminal, HighBytesAsCodePage437Glyphs) {
    const std::string bytes = "\x80\x9b\xb0\xc4\xdb\xe1\xfd\xff\x7f";
    {
        PipedScreen p(RenderMode::Terminal, false);
        p.s.utf8 = true;
        ScreenWrite(p.s, bytes);
        std::string out = p.Rendered();
        EXPECT_TRUE(Contains(out, "Ç¢░─█ß²\xC2\xA0⌂")) << out;
        EXPECT_EQ(p.s.col, 10);                 // one column each
        EXPECT_EQ(CellAt(p.s, 1, 1).ch, 0x80);  // the model keeps the bytes
    }
    {
        // Without a UTF-8 locale no byte above 126 reaches the terminal (0x9b
        // would start a sequence on some terminals).
        PipedScreen p(RenderMode::Terminal, false);
        ScreenWrite(p.s, bytes);
        std::string out = p.Rendered();
        EXPECT_TRUE(Contains(out, "?????????")) << out;
        for (char c : out) EXPECT_LT(static_cast<unsigned char>(c), 128);
    }
    {
        PipedScreen p(RenderMode::Transcript);
        p.s.utf8 = true;
        ScreenWrite(p.s, "\xc9\xcd\xbb");
        EXPECT_EQ(p.Rendered(), "╔═╗");
    }
}

TEST(ScreenTranscript, CharactersInOrderWithLineEndsAndMoves) {
    PipedScreen p(RenderMode::Transcript);
    SetColours(p.s, 4, 7);
    ScreenWrite(p.s, "one");
    ScreenLineEnd(p.s);
    ClearScreen(p.s);  // at column 1: nothing
    ScreenWrite(p.s, "two");
    ClearScreen(p.s);  // not at column 1: a line end
    MoveCursor(p.s, 14, 1);
    ScreenWrite(p.s, "WORKING");
    MoveCursor(p.s, 17, 5);  // a line end, then blanks up to column 5
    ScreenWrite(p.s, "x\x1b[2J\ty");
    Bell(p.s);
    ScreenWrite(p.s, std::string(78, '-') + "wrap");
    // The escape character is dropped; what follows it is plain text.
    EXPECT_EQ(p.Rendered(),
              "one\ntwo\nWORKING\n    x[2Jy\a" + std::string(71, '-') + "\n" + std::string(7, '-') + "wrap");
}

TEST(ScreenFlush, BeforeEveryQuestionAndAfterFiftyMilliseconds) {
    PipedScreen p(RenderMode::Transcript);
    p.s.last_flush_ms = NowMs();
    ScreenWrite(p.s, "held");
    EXPECT_EQ(p.s.out, "held");  // buffered while the last flush is recent
    p.s.last_flush_ms = NowMs() - 100;
    ScreenWrite(p.s, " sent");
    EXPECT_EQ(p.s.out, "");
    p.s.last_flush_ms = NowMs();
    MoveCursor(p.s, 14, 1);
    ScreenWrite(p.s, "WORKING 1");
    p.s.last_flush_ms = NowMs() - 100;
    MoveCursor(p.s, 14, 1);  // a move alone also flushes old output
    EXPECT_EQ(p.s.out, "");

    // The prompt reaches the terminal before the answer is read.
    RunState state;
    state.console.screen = p.s;
    state.console.screen.last_flush_ms = NowMs() + 100000;  // never by age
    ScriptAnswers(state.console.keyboard, "ok\n");
    ScreenWrite(state.console.screen, "prompt");
    EXPECT_EQ(Ask(state.console.screen, state.console.keyboard, " Q "), "ok");
    EXPECT_EQ(state.console.screen.out, "ok\n");
    EXPECT_EQ(p.Rendered(), "held sent\nWORKING 1\nprompt Q ? ");
}

TEST(ScreenBreak, CtrlCDuringLongWorkEndsAtTheNextOutput) {
    Screen s;
    ScreenWrite(s, "READING LOG LINE #  ");
    NoteBreak();  // what the SIGINT handler does
    try {
        ScreenWrite(s, " 123 ");
        FAIL() << "the break was not taken";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.status, 0);
    }
    EXPECT_EQ(std::string(RowText(s, 1), 0, 25), "READING LOG LINE #   123 ");
    EXPECT_EQ(std::string(RowText(s, 2), 0, 7), "*Break*");
    EXPECT_FALSE(TakeBreak());
}

// The writes of one piece (a progress row) look at the clock and for a break
// once, at the piece's end: the row goes out whole, the break ends it there.
TEST(ScreenPiece, FlushesAndTakesABreakAtItsEnd) {
    PipedScreen p(RenderMode::Transcript);
    p.s.last_flush_ms = NowMs() - 100;
    {
        ScreenPiece piece(p.s);
        MoveCursor(p.s, 19, 1);
        ScreenWrite(p.s, "READING LOG LINE #  ");
        NoteBreak();
        ScreenWrite(p.s, " 7 ");
        ScreenLineEnd(p.s);
        EXPECT_EQ(p.s.out, "READING LOG LINE #   7 \n");  // held until the end
        try {
            piece.End();
            FAIL() << "the break was not taken";
        } catch (const ProgramEnd& end) {
            EXPECT_EQ(end.status, 0);
        }
    }
    EXPECT_FALSE(TakeBreak());
    EXPECT_EQ(std::string(RowText(p.s, 19), 0, 23), "READING LOG LINE #   7 ");
    // Left by an exception, a piece lets the next writes look again.
    p.s.last_flush_ms = NowMs() - 100;
    try {
        ScreenPiece piece(p.s);
        throw 1;
    } catch (int) {}
    ScreenWrite(p.s, "x");
    EXPECT_EQ(p.s.out, "");
}

// Continued after Ctrl-Z during long work, the terminal has lost the colours,
// the scrolling region and the picture: the next output draws it all anew, in
// the colours of the run, and so does the next question when no output came
// between.
TEST(ScreenResume, ContinuedAfterAStopDrawsTheScreenAnew) {
    PipedScreen p(RenderMode::Terminal);
    SetColours(p.s, 10, 0);
    ClearScreen(p.s);
    ScreenWrite(p.s, "READING LOG LINE #   1 ");
    p.Rendered();
    NoteResumed();  // what the SIGTSTP handler does once continued
    ScreenWrite(p.s, "more");
    std::string sent = p.Rendered();
    EXPECT_TRUE(Contains(sent, "\x1b[1;24r")) << sent;
    EXPECT_TRUE(Contains(sent, "\x1b[0;92;40m\x1b[2J")) << sent;
    EXPECT_TRUE(Contains(sent, "READING LOG LINE #   1 more")) << sent;
    EXPECT_FALSE(TakeResumed());

    int keys[2];
    ASSERT_EQ(::pipe(keys), 0);
    ASSERT_EQ(::write(keys[1], "a\r", 2), 2);
    ::close(keys[1]);
    Keyboard kb;
    kb.mode = KeyboardMode::Terminal;
    kb.in_fd = keys[0];
    NoteResumed();
    EXPECT_EQ(ReadAnswerLine(kb, p.s), "a");
    ::close(keys[0]);
    sent = p.Rendered();
    EXPECT_TRUE(Contains(sent, "\x1b[0;92;40m\x1b[2J")) << sent;
    EXPECT_FALSE(TakeResumed());
}

// The mode is chosen from standard output: terminal mode on a terminal whose
// TERM is not dumb, transcript mode otherwise; NO_COLOR drops the colours.
TEST(ScreenStart, ChoosesTheRenderMode) {
    int master = -1, slave = -1;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    const char* old_term = std::getenv("TERM");
    std::string saved_term = old_term ? old_term : "";
    struct Case {
        int fd;
        const char* term;
        const char* no_color;
        RenderMode mode;
        bool colour;
    };
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const Case cases[] = {
        {slave, "xterm", nullptr, RenderMode::Terminal, true},
        {slave, "xterm", "1", RenderMode::Terminal, false},
        {slave, "xterm", "", RenderMode::Terminal, true},
        {slave, "dumb", nullptr, RenderMode::Transcript, false},
        {fds[1], "xterm", nullptr, RenderMode::Transcript, false},
    };
    for (const Case& c : cases) {
        ::setenv("TERM", c.term, 1);
        if (c.no_color)
            ::setenv("NO_COLOR", c.no_color, 1);
        else
            ::unsetenv("NO_COLOR");
        Screen s;
        s.out_fd = c.fd;
        StartRendering(s, ReadEnvironment());
        EXPECT_EQ(s.mode, c.mode) << c.term;
        EXPECT_EQ(s.colour, c.colour) << c.term;
        if (c.mode == RenderMode::Terminal) {
            EXPECT_EQ(s.out.rfind("\x1b[1;24r", 0), 0u);  // rows 1 to 24 scroll
        }
        s.out.clear();
        s.mode = RenderMode::None;
    }
    ::unsetenv("NO_COLOR");
    if (old_term)
        ::setenv("TERM", saved_term.c_str(), 1);
    else
        ::unsetenv("TERM");
    ::close(fds[0]);
    ::close(fds[1]);
    ::close(master);
    ::close(slave);
}

// A terminal as far as the program drives it: absolute moves, clears, the
// scrolling region and line feeds in it, and characters (colours are not
// kept). It starts full of '#', so that what a redraw leaves out shows.
struct MiniTerminal {
    int columns, rows;
    std::vector<std::string> grid;
    int row = 1, col = 1, top = 1, bottom;
    MiniTerminal(int c, int r)
        : columns(c), rows(r), grid(static_cast<std::size_t>(r), std::string(static_cast<std::size_t>(c), '#')),
          bottom(r) {}

    void Feed(const std::string& bytes) {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            char ch = bytes[i];
            if (ch == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
                std::size_t j = i + 2;
                std::vector<int> params{-1};
                while (j < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[j])) || bytes[j] == ';')) {
                    if (bytes[j] == ';')
                        params.push_back(-1);
                    else
                        params.back() = std::max(params.back(), 0) * 10 + (bytes[j] - '0');
                    ++j;
                }
                auto param = [&](std::size_t k, int fallback) {
                    return k < params.size() && params[k] > 0 ? params[k] : fallback;
                };
                switch (j < bytes.size() ? bytes[j] : '\0') {
                    case 'H':
                        row = std::min(param(0, 1), rows);
                        col = std::min(param(1, 1), columns);
                        break;
                    case 'J':
                        if (params[0] == 2)
                            for (std::string& line : grid) line.assign(static_cast<std::size_t>(columns), ' ');
                        break;
                    case 'r':
                        top = param(0, 1);
                        bottom = std::min(param(1, rows), rows);
                        row = col = 1;
                        break;
                    default: break;  // colours
                }
                i = j;
                continue;
            }
            if (ch == '\n') {
                if (row == bottom) {
                    grid.erase(grid.begin() + (top - 1));
                    grid.insert(grid.begin() + (bottom - 1), std::string(static_cast<std::size_t>(columns), ' '));
                } else if (row < rows) {
                    ++row;
                }
            } else if (ch == '\r') {
                col = 1;
            } else if (static_cast<unsigned char>(ch) >= 32) {
                if (col <= columns) grid[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col - 1)] = ch;
                ++col;
            }
        }
    }
    // The terminal's top-left 80x25 against the model; the rest of it blank.
    void ExpectShows(const Screen& s) const {
        for (int r = 1; r <= rows; ++r) {
            const std::string& line = grid[static_cast<std::size_t>(r - 1)];
            if (r <= kScreenRows) {
                EXPECT_EQ(line.substr(0, kScreenColumns), RowText(s, r)) << "row " << r;
                EXPECT_EQ(line.find_first_not_of(' ', kScreenColumns), std::string::npos) << "row " << r;
            } else {
                EXPECT_EQ(line.find_first_not_of(' '), std::string::npos) << "row " << r;
            }
        }
    }
};

// Rows written, scrolled and cleared in several colours.
void Scribble(Screen& s, const std::string& tag, int lines) {
    for (int i = 0; i < lines; ++i) {
        SetColours(s, i % 16, i % 8);
        ScreenWrite(s, tag + " line " + std::to_string(i));
        if (i % 5 == 0) ScreenWrite(s, std::string(85, '='));  // wraps at column 80
        ScreenLineEnd(s);
    }
    MoveCursor(s, 25, 3);
    ScreenWrite(s, tag + " on row 25");
    MoveCursor(s, 10, 40);
}

// What the terminal is sent draws the model: flush after flush, and in one
// redraw after a resize of a terminal that was large enough.
TEST(ScreenTerminal, TheTerminalShowsTheModel) {
    PipedScreen p(RenderMode::Terminal);
    MiniTerminal term(80, 25);
    p.s.out = "\x1b[1;24r";  // as rendering starts
    ClearScreen(p.s);
    for (int round = 0; round < 4; ++round) {
        Scribble(p.s, "round " + std::to_string(round), 7 * round + 3);
        term.Feed(p.Rendered());
        term.ExpectShows(p.s);
    }
    MiniTerminal bigger(100, 40);
    SetTerminalSize(p.s, 100, 40);
    bigger.Feed(p.Rendered());
    bigger.ExpectShows(p.s);
    EXPECT_EQ(p.Rendered(), "");
}

// The bell goes out after what was written before it, also when no flush came
// between; at start-up it follows the three bars.
TEST(ScreenTerminal, TheBellFollowsWhatWasWrittenBeforeIt) {
    PipedScreen p(RenderMode::Terminal, false);
    ScreenWrite(p.s, "before");
    Bell(p.s);
    ScreenWrite(p.s, "after");
    std::string out = p.Rendered();
    ASSERT_NE(out.find('\a'), std::string::npos) << out;
    EXPECT_LT(out.find("before"), out.find('\a')) << out;
    EXPECT_GT(out.find("after"), out.find('\a')) << out;

    auto state = test::ScriptedState({"OUT.RPT"});
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    state->console.screen.mode = RenderMode::Terminal;
    state->console.screen.out_fd = fds[1];
    state->console.screen.last_flush_ms = NowMs() + 100000;  // only the question flushes
    state->output_file_name = ShowStartScreen(state->console.screen, state->console.keyboard);
    FlushScreen(state->console.screen);
    std::string start;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0) start.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    ::close(fds[1]);
    std::size_t bell = start.find('\a');
    ASSERT_NE(bell, std::string::npos);
    EXPECT_EQ(start.find('\a', bell + 1), std::string::npos);
    EXPECT_LT(start.find("RUN IN SUB-DIRECTORY WITH ONLY THE LOG FILE AND THIS PROGRAM"), bell);
    EXPECT_GT(start.find(" NOTE - THIS IS A DISK INTENSIVE PROGRAM."), bell);
}

// Which sizes are too small (0 by 0: a terminal that does not say, taken as
// large enough), and the notice in the top-left corner, wrapped at the
// terminal's width and cut at its last row.
TEST(ScreenSize, TooSmallTerminalsGetTheNotice) {
    struct Case {
        int columns, rows;
        bool too_small;
    };
    const Case cases[] = {{80, 25, false}, {0, 0, false},  {200, 60, false}, {79, 25, true},
                          {80, 24, true},  {60, 15, true}, {120, 10, true},  {1, 1, true}};
    for (const Case& c : cases) {
        PipedScreen p(RenderMode::Terminal);
        ScreenWrite(p.s, "picture");
        p.Rendered();
        SetTerminalSize(p.s, c.columns, c.rows);
        EXPECT_EQ(p.s.view.too_small, c.too_small) << c.columns << "x" << c.rows;
        std::string out = p.Rendered();
        EXPECT_EQ(Contains(out, "picture"), !c.too_small) << out;
        EXPECT_EQ(Contains(out, "\x1b[r\x1b[2J\x1b[1;1Hp"), c.too_small) << out;  // the notice's start
    }
    PipedScreen p(RenderMode::Terminal);
    SetTerminalSize(p.s, 60, 15);
    EXPECT_EQ(p.Rendered(), "\x1b[0m\x1b[r\x1b[2J\x1b[1;1Hpeld needs an 80x25 terminal (this one is 60x15)");
    SetTerminalSize(p.s, 20, 2);
    EXPECT_EQ(p.Rendered(), "\x1b[0m\x1b[r\x1b[2J\x1b[1;1Hpeld needs an 80x25 \x1b[2;1Hterminal (this one i");
}

// While the terminal is too small the model goes on and nothing of it is sent
// but bells; once it is large enough the whole screen is drawn as it stands,
// and a question answered in between got its answer.
TEST(ScreenSize, GrownLargeEnoughTheWholeScreenIsDrawn) {
    PipedScreen p(RenderMode::Terminal);
    Scribble(p.s, "before", 12);
    p.Rendered();
    SetTerminalSize(p.s, 60, 15);
    p.Rendered();
    Scribble(p.s, "small", 30);
    ClearScreen(p.s);
    Scribble(p.s, "after the clear", 9);
    Bell(p.s);
    EXPECT_EQ(p.Rendered(), "\a");

    int keys[2];
    ASSERT_EQ(::pipe(keys), 0);
    ASSERT_EQ(::write(keys[1], "typed\r", 6), 6);
    ::close(keys[1]);
    Keyboard kb;
    kb.mode = KeyboardMode::Terminal;
    kb.in_fd = keys[0];
    ScreenWrite(p.s, "question ? ");
    EXPECT_EQ(ReadAnswerLine(kb, p.s), "typed");
    ::close(keys[0]);
    EXPECT_EQ(p.Rendered(), "");

    MiniTerminal term(80, 25);
    SetTerminalSize(p.s, 80, 25);
    std::string out = p.Rendered();
    EXPECT_EQ(out.rfind("\x1b[0m\x1b[1;24r", 0), 0u) << out;
    term.Feed(out);
    term.ExpectShows(p.s);
    EXPECT_NE(term.grid[9].find("question ? typed"), std::string::npos) << term.grid[9];
    ScreenWrite(p.s, "more");
    term.Feed(p.Rendered());
    term.ExpectShows(p.s);
}

// The size comes from the terminal itself: at the start and, after SIGWINCH,
// at the next flush.
TEST(ScreenSize, MeasuredAtTheStartAndAfterAResize) {
    winsize small{15, 60, 0, 0};
    int master = -1, slave = -1;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, &small), 0);
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    const char* old_term = std::getenv("TERM");
    std::string saved_term = old_term ? old_term : "";
    ::setenv("TERM", "xterm", 1);
    Screen s;
    s.out_fd = slave;
    StartRendering(s, ReadEnvironment());
    EXPECT_EQ(s.mode, RenderMode::Terminal);
    EXPECT_TRUE(s.view.too_small);
    EXPECT_TRUE(Contains(s.out, "peld needs an 80x25 terminal (this one is 60x15)")) << s.out;
    EXPECT_FALSE(Contains(s.out, "\x1b[1;24r")) << s.out;
    ScreenWrite(s, "shown later");
    FlushScreen(s);

    winsize large{25, 80, 0, 0};
    ASSERT_EQ(::ioctl(master, TIOCSWINSZ, &large), 0);
    NoteResized();  // what the SIGWINCH handler does
    FlushScreen(s);
    EXPECT_FALSE(s.view.too_small);
    EXPECT_FALSE(TakeResized());
    std::string sent;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(master, buf, sizeof buf)) > 0) sent.append(buf, static_cast<std::size_t>(n));
    // The notice, then nothing of the picture until the redraw in 80x25.
    std::size_t notice = sent.find("(this one is 60x15)");
    ASSERT_NE(notice, std::string::npos) << sent;
    std::size_t redraw = sent.find("\x1b[1;24r", notice);
    ASSERT_NE(redraw, std::string::npos) << sent;
    EXPECT_EQ(sent.find("shown later"), sent.find("shown later", redraw)) << sent;
    EXPECT_NE(sent.find("shown later"), std::string::npos) << sent;
    s.mode = RenderMode::None;
    if (old_term)
        ::setenv("TERM", saved_term.c_str(), 1);
    else
        ::unsetenv("TERM");
    ::close(master);
    ::close(slave);
}

}  // namespace
}  // namespace peld
