/*
 * Turns bytes into text that can be placed in the page. ValidUtf8 repairs arbitrary bytes into
 * well-formed UTF-8, and HtmlEscape then replaces markup and control characters; HtmlCallsign
 * decodes code page 437 instead and escapes the result. Escaping comes last on either path,
 * because HtmlEscape expects UTF-8 already.
 */
#include "page/html_text.h"

#include "text/cp437.h"

namespace peld {

namespace {

constexpr const char* kReplacement = "\xEF\xBF\xBD";

// The length of the well-formed sequence at text[i], or 0.
std::size_t SequenceLength(std::string_view t, std::size_t i) {
    auto at = [&](std::size_t k) { return static_cast<unsigned char>(t[k]); };
    // The bounds test comes first, so a sequence cut off at the end of the text gives false and
    // not a read past it.
    auto cont = [&](std::size_t k) { return k < t.size() && (at(k) & 0xC0) == 0x80; };
    unsigned char c = at(i);
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) return cont(i + 1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(i + 1) || !cont(i + 2)) return 0;
        if (c == 0xE0 && at(i + 1) < 0xA0) return 0;  // overlong
        if (c == 0xED && at(i + 1) > 0x9F) return 0;  // surrogates
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(i + 1) || !cont(i + 2) || !cont(i + 3)) return 0;
        if (c == 0xF0 && at(i + 1) < 0x90) return 0;  // overlong
        if (c == 0xF4 && at(i + 1) > 0x8F) return 0;  // beyond U+10FFFF
        return 4;
    }
    return 0;
}

}  // namespace

std::string ValidUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t n = SequenceLength(bytes, i);
        if (n == 0) {
            out += kReplacement;
            // Only the bad byte is skipped, so a good character right after it survives: E2 41
            // gives U+FFFD and then A.
            ++i;
        } else {
            out.append(bytes, i, n);
            i += n;
        }
    }
    return out;
}

std::string HtmlEscape(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() + 8);
    for (char ch : utf8) {
        unsigned char c = static_cast<unsigned char>(ch);
        switch (ch) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default:
                if (c < 0x20) {
                    // U+2400 + c in UTF-8: E2 90 80+c.
                    out += "\xE2\x90";
                    // A CR, 0x0D, ends as E2 90 8D, which is U+240D.
                    out += static_cast<char>(0x80 + c);
                } else if (c == 0x7F) {
                    out += "\xE2\x90\xA1";  // U+2421, the picture of DEL
                } else {
                    // Bytes from 0x80 up land here unchanged, which keeps multi-byte characters
                    // whole.
                    out += ch;
                }
        }
    }
    return out;
}

std::string HtmlCallsign(std::string_view bytes) { return HtmlEscape(Cp437ToUtf8(bytes)); }

}  // namespace peld
