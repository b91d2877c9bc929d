// Questions: the prompt, one typed answer, and the rules that turn it into a value.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace peld {

struct Keyboard;
struct Screen;

// The value of a typed line: leading blanks and tabs skipped; a quoted value
// up to the next quote with only blanks after it; otherwise the text up to the
// first comma with trailing blanks removed. Nothing when the line must be
// typed again ("Redo from start").
std::optional<std::string> ParseAnswer(std::string_view typed);

// Writes the prompt, a question mark and a blank on the screen, and reads one
// answer from the keyboard.
std::string Ask(Screen& screen, Keyboard& keyboard, std::string_view prompt);

}  // namespace peld
