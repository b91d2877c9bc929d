/*
 * Converts code page 437 bytes to UTF-8 through two tables, one for bytes 127 to 255 and one for 0
 * to 31. Both conversions go byte by byte and share the upper table; they differ in the control
 * characters, which one copies and the other draws.
 */
#include "text/cp437.h"

namespace peld {

namespace {

// The glyphs of bytes 127 to 255.
constexpr const char* kGlyphs[129] = {
    "⌂", "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å", "É", "æ",        "Æ", "ô", "ö",
    "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ", "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º",        "¿", "⌐", "¬",
    "½", "¼", "¡", "«", "»", "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜",        "╛", "┐", "└",
    "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧", "╨", "╤", "╥", "╙",        "╘", "╒", "╓",
    "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀", "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ",        "Ω", "δ", "∞",
    "φ", "ε", "∩", "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", "\xC2\xA0",
};

// The glyphs of the control characters 0 to 31, as the display adapter drew them.
constexpr const char* kControlGlyphs[32] = {
    "␀", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼",
};

}  // namespace

// The table starts at byte 127, so 130 reads entry 3. A lower byte would index before the table;
// both callers below test for that first.
const char* Cp437Glyph(unsigned char byte) { return kGlyphs[byte - 127]; }

std::string Cp437ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        // Where plain char is signed, byte 130 would be negative, pass the test below and be
        // copied raw.
        unsigned char c = static_cast<unsigned char>(ch);
        if (c < 127)
            out += ch;
        else
            out += Cp437Glyph(c);
    }
    return out;
}

std::string Cp437ToUtf8Glyphs(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 32)
            out += kControlGlyphs[c];
        else if (c < 127)
            out += ch;
        else
            out += Cp437Glyph(c);
    }
    return out;
}

}  // namespace peld
