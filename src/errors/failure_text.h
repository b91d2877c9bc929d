// What the program says of each failure number, in one table: the words of
// the one-line messages of the commands that draw no screen, and the lines the
// error stop shows on the screen.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace peld {

struct FailureWords {
    int number;
    // The failure's name, for example "FILE NOT FOUND".
    std::string_view words;
    // The error stop's lines for it, each ended by '\n' (an empty line where
    // two follow each other); empty where the screen has no lines of its own
    // and says that the cause is not known, with the number and device name.
    std::string_view screen_lines;
};

// Every failure the table names, by number.
std::span<const FailureWords> AllFailureWords();

// The table's entry for a number; nullptr for a number it does not name.
const FailureWords* FindFailureWords(int number);

// The number and its words, for example "53 FILE NOT FOUND"; "CAUSE NOT
// KNOWN" for a number the table does not name, the number alone for 0.
std::string FailureText(int number);

}  // namespace peld
