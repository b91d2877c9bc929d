// Where the answers come from: a terminal with our own line editor, a pipe or
// file with one answer per line, or a script held in memory (in-process runs).
#pragma once

#include <termios.h>

#include <cstddef>
#include <string>
#include <vector>

namespace peld {

struct Screen;

enum class KeyboardMode { Scripted, Pipe, Terminal };

inline constexpr std::size_t kMaxAnswer = 255;

struct Keyboard {
    KeyboardMode mode = KeyboardMode::Scripted;
    int in_fd = 0;
    std::string pending;  // bytes read and not used yet; the whole script when Scripted
    std::size_t pos = 0;
    bool input_ended = false;
    std::vector<std::string> history;  // answers given earlier in the run
    bool raw = false;
    termios saved{};     // the terminal's own mode, put back at the end
    termios raw_mode{};  // the mode the line editor works in
};

// Reads one typed line (at most 255 characters) with its echo on the screen;
// the cursor ends at column 1 of the next row. Ctrl-C shows "*Break*" and ends
// the program with status 0; input that runs out while a question waits shows
// "*Break*", says so on standard error and ends the program with status 1.
std::string ReadAnswerLine(Keyboard& kb, Screen& screen);

// Chooses the mode for standard input and, on a terminal, enters raw input.
void StartKeyboard(Keyboard& kb);
// Puts the terminal back in the mode it had.
void StopKeyboard(Keyboard& kb);

// Called from signal handlers: the terminal hung up (a waiting question ends as
// if the answers ran out), the program was continued after a stop (the screen
// is drawn again), the terminal changed its size (the screen is drawn again at
// the next flush, also while a question waits), or Ctrl-C was typed (the
// program ends with "*Break*" at the question that waits, or at the next
// screen output during long work). All are safe in a signal handler.
void NoteHangUp() noexcept;
void NoteResumed() noexcept;
void NoteResized() noexcept;
void NoteBreak() noexcept;
bool InputHungUp() noexcept;
// True once after NoteResumed, NoteResized, NoteBreak.
bool TakeResumed() noexcept;
bool TakeResized() noexcept;
bool TakeBreak() noexcept;

}  // namespace peld
