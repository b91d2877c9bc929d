// Text from files and logs (names, callsigns) on its way to a terminal
// outside the screen model: standard error of the commands without a screen.
#pragma once

#include <string>
#include <string_view>

namespace peld {

// Control characters (and DEL) become '?', so that nothing read from a file
// can move the cursor or send an escape sequence; line ends stay when
// `keep_line_ends` is set.
std::string PrintableText(std::string_view text, bool keep_line_ends = false);

}  // namespace peld
