// Text from files and logs (names, callsigns) on its way to a terminal
// outside the screen model: every message of the commands without a screen,
// on standard error and in the text `peld check` prints. One form for all of
// them: a control becomes '?'.
#pragma once

#include <string>
#include <string_view>

namespace peld {

// The controls become '?', so that nothing read from a file can move the
// cursor or send an escape sequence: the C0 controls and DEL, and the C1
// controls in both forms a terminal takes them, the UTF-8 of U+0080 to U+009F
// (one '?' for the two bytes) and the bytes 0x80 to 0x9F standing alone
// (a Latin-1 terminal takes them so; the same bytes inside a valid UTF-8
// character are left, so that a name in UTF-8 stays readable). Line ends stay
// when `keep_line_ends` is set.
std::string PrintableText(std::string_view text, bool keep_line_ends = false);

}  // namespace peld
