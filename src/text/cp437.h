// Code page 437: logs and report files hold bytes, and the screen shows bytes
// 127 to 255 as their glyphs in a UTF-8 locale; the CSV, JSON and HTML
// exports, which are UTF-8, show them the same way.
#pragma once

#include <string>
#include <string_view>

namespace peld {

// The UTF-8 of the glyph of a byte from 127 to 255.
const char* Cp437Glyph(unsigned char byte);

// Bytes below 127 unchanged, 127 to 255 as the UTF-8 of their glyph.
std::string Cp437ToUtf8(std::string_view bytes);

// Every byte that is no printable ASCII as the UTF-8 of its glyph, the
// control characters 1 to 31 too (1 a smiling face, 13 a note, 27 an arrow),
// so that the text holds no control at all: for exports that may be shown on
// a terminal. Byte 0, a blank cell in code page 437, becomes U+2400 (the
// symbol for NUL), so that it stays apart from a blank.
std::string Cp437ToUtf8Glyphs(std::string_view bytes);

}  // namespace peld
