// The one upper-casing rule of the program, for answers and callsigns alike.
#pragma once

#include <string>
#include <string_view>

namespace peld {

// Upper-cases a to z only: other bytes, those of 128 and above among them,
// are kept as they are. On `text` itself for every record of a log (no copy,
// and inline, as it is asked for every station's record of a log); on a copy
// for answers.
inline void UpperCaseInPlace(std::string& text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}
inline std::string UpperCase(std::string_view text) {
    std::string out(text);
    UpperCaseInPlace(out);
    return out;
}

}  // namespace peld
