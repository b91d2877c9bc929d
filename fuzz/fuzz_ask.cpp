// Fuzz target: the answer rules. The typed line goes to ParseAnswer, checked
// against the rules written out plainly; the whole input then goes to Ask as
// piped answers and, through a pipe standing in for a terminal, to the line
// editor.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/keyboard.h"
#include "console/screen.h"
#include "dialog/ask.h"
#include "errors/failure.h"
#include "fuzz_support.h"

namespace {

using peld::fuzz::RuleBroken;

// Leading blanks and tabs skipped; a quoted value runs to the next quote (or
// the end) and only blanks may follow it; otherwise the value runs to the
// first comma, trailing blanks removed, and nothing may follow it.
std::optional<std::string> ReferenceParse(std::string_view typed) {
    std::size_t i = 0;
    while (i < typed.size() && (typed[i] == ' ' || typed[i] == '\t')) ++i;
    std::string_view rest = typed.substr(i);
    if (!rest.empty() && rest[0] == '"') {
        std::size_t close = rest.find('"', 1);
        if (close == std::string_view::npos) return std::string(rest.substr(1));
        for (char c : rest.substr(close + 1))
            if (c != ' ') return std::nullopt;
        return std::string(rest.substr(1, close - 1));
    }
    if (rest.find(',') != std::string_view::npos) return std::nullopt;
    while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
    return std::string(rest);
}

void CheckAnswerLength(const std::string& answer) {
    if (answer.size() > peld::kMaxAnswer) RuleBroken("an answer longer than 255 characters", answer.substr(0, 300));
}

}  // namespace

// Asks up to four questions and returns the answers; the status when the
// program ended instead. Standard error is silenced meanwhile: the keyboard
// says there when the answers run out, which would be nearly every input.
struct Asked {
    std::vector<std::string> answers;
    std::optional<int> ended;
    std::optional<int> failure;
};

Asked AskFour(peld::Screen& screen, peld::Keyboard& keyboard) {
    static const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    int saved = ::dup(2);
    if (quiet >= 0) ::dup2(quiet, 2);
    Asked a;
    try {
        for (int k = 0; k < 4; ++k) a.answers.push_back(peld::Ask(screen, keyboard, "Please enter OUTPUT filename "));
    } catch (const peld::ProgramEnd& end) {
        a.ended = end.status;
    } catch (const peld::Failure& f) {
        a.failure = f.number;
    }
    if (saved >= 0) {
        ::dup2(saved, 2);
        ::close(saved);
    }
    for (const std::string& answer : a.answers) CheckAnswerLength(answer);
    if (a.ended && *a.ended != 0 && *a.ended != 1)
        RuleBroken("Ask ended the program with a status not 0 or 1", std::to_string(*a.ended));
    if (a.failure) RuleBroken("Ask failed", std::to_string(*a.failure));
    return a;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);

    // The rules themselves.
    std::optional<std::string> got = peld::ParseAnswer(input);
    if (got != ReferenceParse(input)) RuleBroken("ParseAnswer", std::string(input.substr(0, 300)));

    // Piped answers: the first line, its CR removed and cut to 255
    // characters, is the first answer when the rules accept it.
    if (size > 0) {
        peld::Screen screen;
        peld::Keyboard keyboard;
        peld::ScriptAnswers(keyboard, std::string(input));
        Asked a = AskFour(screen, keyboard);
        std::string_view first = input.substr(0, input.find('\n'));
        if (!first.empty() && first.back() == '\r') first.remove_suffix(1);
        bool has_break = first.find('\x03') != std::string_view::npos;
        std::optional<std::string> want = ReferenceParse(first.substr(0, peld::kMaxAnswer));
        if (has_break) {
            if (!a.answers.empty() || a.ended != 0)
                RuleBroken("Ctrl-C in a piped answer did not end with status 0", "");
        } else if (want) {
            if (a.answers.empty() || a.answers[0] != *want)
                RuleBroken("the first piped answer", std::string(first.substr(0, 300)));
        }
    }

    // The line editor, reading keys from a pipe as it would from a terminal.
    {
        int fds[2];
        if (::pipe(fds) != 0) return 0;
        std::size_t n = size < 60000 ? size : 60000;  // within the pipe's room
        ssize_t written = n > 0 ? ::write(fds[1], data, n) : 0;
        ::close(fds[1]);
        if (written == static_cast<ssize_t>(n)) {
            peld::Screen screen;
            peld::Keyboard keyboard;
            keyboard.mode = peld::KeyboardMode::Terminal;
            keyboard.in_fd = fds[0];
            AskFour(screen, keyboard);
        }
        ::close(fds[0]);
    }
    return 0;
}
