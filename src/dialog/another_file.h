// The questions that follow each log or report file read: whether another
// comes, and its name.
#pragma once

#include <optional>
#include <string>

namespace peld {

struct Keyboard;
struct Screen;

// "DO YOU WISH TO PROCESS ANOTHER LOG? ": the next log's name, or none.
std::optional<std::string> AskAnotherLog(Screen& screen, Keyboard& keyboard);

// "ANOTHER ? (y/N)" on row 21: the next report's name, or none.
std::optional<std::string> AskAnotherReport(Screen& screen, Keyboard& keyboard);

}  // namespace peld
