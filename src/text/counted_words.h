// A count with its word: "1 record", "2 records", "0 stations"; how often
// something is counted: "twice", "three times", "4 times".
#pragma once

#include <string>
#include <string_view>

namespace peld {

// The number, a blank and `one` for 1, else `many`.
std::string CountedWords(long n, std::string_view one, std::string_view many);

// How often a thing counted more than once is counted: "twice" for 2, "three
// times" for 3, else the number and "times".
std::string TimesWord(long n);

}  // namespace peld
