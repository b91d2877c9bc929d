// Callsigns for the outside world. Logs and report files hold bytes: the
// screen shows bytes 127 to 255 as their code page 437 glyphs, and the CSV,
// JSON and HTML exports, which are UTF-8, show them the same way.
#pragma once

#include <string>
#include <string_view>

namespace peld {

// Bytes below 127 unchanged, 127 to 255 as the UTF-8 of their glyph.
std::string Cp437ToUtf8(std::string_view bytes);

}  // namespace peld
