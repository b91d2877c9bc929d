/*
 * Turns a prompt into a value. In Answered mode Ask returns the supplied answer unparsed;
 * otherwise it reads a line, passes it to ParseAnswer and prompts again until a value comes back.
 */
#include "dialog/ask.h"

#include "console/keyboard.h"
#include "console/screen.h"

namespace peld {

std::optional<std::string> ParseAnswer(std::string_view typed) {
    std::size_t i = 0;
    while (i < typed.size() && (typed[i] == ' ' || typed[i] == '\t')) ++i;
    if (i < typed.size() && typed[i] == '"') {
        std::size_t close = typed.find('"', i + 1);
        // An opening quote with no closing one takes the whole rest of the line, trailing blanks
        // included.
        if (close == std::string_view::npos) return std::string(typed.substr(i + 1));
        std::string value(typed.substr(i + 1, close - i - 1));
        // Only blanks may follow the closing quote: "A,B" gives A,B, while "A" x or a tab there
        // refuses the line.
        for (std::size_t k = close + 1; k < typed.size(); ++k)
            if (typed[k] != ' ') return std::nullopt;
        return value;
    }
    std::size_t comma = typed.find(',', i);
    std::size_t end = comma == std::string_view::npos ? typed.size() : comma;
    std::size_t last = end;
    while (last > i && typed[last - 1] == ' ') --last;
    // An unquoted comma refuses the whole line, so A,B gives no value. An empty line does give
    // one, the empty string, and Ask returns it.
    if (comma != std::string_view::npos) return std::nullopt;
    return std::string(typed.substr(i, last - i));
}

std::string Ask(Screen& screen, Keyboard& keyboard, std::string_view prompt) {
    if (keyboard.mode == KeyboardMode::Answered) {
        // The program's own answer is a value already: a name holding a comma
        // or a quote is used as it is, never refused.
        ScreenWrite(screen, prompt);
        ScreenWrite(screen, "? ");
        std::string answer = keyboard.answers->Answer(prompt);
        ScreenWrite(screen, answer);
        ScreenLineEnd(screen);
        return answer;
    }
    for (;;) {
        ScreenWrite(screen, prompt);
        ScreenWrite(screen, "? ");
        std::string typed = ReadAnswerLine(keyboard, screen);
        std::optional<std::string> value = ParseAnswer(typed);
        if (value) return *value;
        ScreenWrite(screen, "Redo from start");
        ScreenLineEnd(screen);
    }
}

}  // namespace peld
