/*
 * Walks the text once and builds a new string, keeping or replacing one character at a time. A
 * byte of 0x80 or above is first tried as the start of a UTF-8 character; only when that fails is
 * it judged alone.
 */
#include "text/printable_text.h"

namespace peld {

namespace {

bool Continuation(std::string_view text, std::size_t at) {
    return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
}

// The length of the valid UTF-8 character of two or more bytes that starts at
// `at`, 0 when there is none (overlong forms and surrogates are none).
std::size_t Utf8Length(std::string_view text, std::size_t at) {
    const auto b = static_cast<unsigned char>(text[at]);
    std::size_t n = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
    if (n == 0) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if (!Continuation(text, at + k)) return 0;
    // In range: the loop above has already found this byte.
    const auto second = static_cast<unsigned char>(text[at + 1]);
    if ((b == 0xE0 && second < 0xA0) || (b == 0xED && second > 0x9F) || (b == 0xF0 && second < 0x90) ||
        (b == 0xF4 && second > 0x8F))
        return 0;
    return n;
}

}  // namespace

std::string PrintableText(std::string_view text, bool keep_line_ends) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b >= 0x80) {
            if (std::size_t n = Utf8Length(text, i); n > 0) {
                const auto second = static_cast<unsigned char>(text[i + 1]);
                // 0xC2 0x9B is U+009B and becomes one '?'; 0xC2 0xA0 is kept.
                const bool c1 = b == 0xC2 && second <= 0x9F;
                if (c1)
                    out += '?';
                else
                    out.append(text.substr(i, n));
                // The loop adds the last 1, so two bytes move `i` on by 2.
                i += n - 1;
                continue;
            }
            // A lone 0x9B becomes '?', a lone 0xE9 stays.
            out += b <= 0x9F ? '?' : text[i];
            continue;
        }
        const bool control = b < 32 || b == 127;
        out += control && !(keep_line_ends && b == '\n') ? '?' : text[i];
    }
    return out;
}

}  // namespace peld
