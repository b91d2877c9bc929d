// The one upper-casing rule of the program, for answers and callsigns alike.
#pragma once

#include <string>
#include <string_view>

namespace peld {

// Upper-cases a to z only: other bytes, those of 128 and above among them,
// are kept as they are.
std::string UpperCase(std::string_view text);
// The same rule on `text` itself (for every record of a log: no copy, and
// inline, as it is asked for every station's record of a log).
inline void UpperCaseInPlace(std::string& text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

}  // namespace peld
