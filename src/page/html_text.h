// Text that comes from files (callsigns, file names) made safe for the page.
#pragma once

#include <string>
#include <string_view>

namespace peld {

// Well-formed UTF-8 kept; every byte that does not begin or belong to a
// well-formed sequence becomes U+FFFD.
std::string ValidUtf8(std::string_view bytes);

// For the page: & < > " ' as character references, and control characters
// (a callsign from a report file may hold a CR or LF) as their visible
// pictures, U+2400 to U+241F. The text must be UTF-8 already.
std::string HtmlEscape(std::string_view utf8);

// A callsign's bytes for the page: code page 437 glyphs, then escaped.
std::string HtmlCallsign(std::string_view bytes);

}  // namespace peld
