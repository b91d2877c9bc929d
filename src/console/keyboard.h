// Where the answers come from: a terminal with our own line editor, a pipe or
// file with one answer per line, or a script held in memory (in-process runs).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace peld {

struct Screen;

// Answered: the program answers its own questions (a batch run).
enum class KeyboardMode { Scripted, Pipe, Terminal, Answered };

// Answers the program gives itself, chosen by the question asked.
class AnswerSource {
public:
    virtual ~AnswerSource() = default;
    // The answer to `prompt`, used as it is (not parsed as a typed line is).
    // May end the program instead, by throwing ProgramEnd.
    virtual std::string Answer(std::string_view prompt) = 0;
};

inline constexpr std::size_t kMaxAnswer = 255;

struct Keyboard {
    KeyboardMode mode = KeyboardMode::Scripted;
    int in_fd = 0;
    std::string pending;  // bytes read and not used yet; the whole script when Scripted
    std::size_t pos = 0;
    bool input_ended = false;
    std::vector<std::string> history;  // answers given earlier in the run
    bool raw = false;                  // the terminal in raw input (os/terminal holds its own mode)
    // Answered mode: where the answers come from; must remain live while the
    // keyboard is in use.
    AnswerSource* answers = nullptr;
};

// Reads one typed line (at most 255 characters) with its echo on the screen;
// the cursor ends at column 1 of the next row. Ctrl-C shows "*Break*" and ends
// the program with status 0; input that runs out while a question waits shows
// "*Break*", says so on standard error and ends the program with status 1.
std::string ReadAnswerLine(Keyboard& kb, Screen& screen);

// Answers held in memory (`script`, one per line, as from a pipe) instead of
// standard input: the run answers its own questions. When they run out while
// a question waits, the program ends as when piped answers run out.
void ScriptAnswers(Keyboard& kb, std::string script);
// Whether every answer of the script has been taken.
bool ScriptUsedUp(const Keyboard& kb);

// Chooses the mode for standard input and, on a terminal, enters raw input.
void StartKeyboard(Keyboard& kb);
// Puts the terminal back in the mode it had.
void StopKeyboard(Keyboard& kb);

}  // namespace peld
