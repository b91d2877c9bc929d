#include "text/printable_text.h"

namespace peld {

std::string PrintableText(std::string_view text, bool keep_line_ends) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        const bool control = b < 32 || b == 127;
        out += control && !(keep_line_ends && c == '\n') ? '?' : c;
    }
    return out;
}

}  // namespace peld
