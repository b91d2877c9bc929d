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

}  // namespace peld
