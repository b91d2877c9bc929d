/*
 * Quotes a name only when a character falls outside the plain set, so it's becomes 'it'\''s'.
 */
#include "text/shell_word.h"

#include <algorithm>
#include <string_view>

namespace peld {

std::string ShellWord(const std::string& name) {
    // all_of is true for an empty name, which unquoted would vanish as a word.
    const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               std::string_view("._-/+,:@%").find(c) != std::string_view::npos;
    });
    if (plain) return name;
    std::string out = "'";
    for (char c : name) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

}  // namespace peld
