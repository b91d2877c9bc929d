// The page's Content-Security-Policy: nothing may be loaded, and only the
// page's own style sheet and script, named by their SHA-256, may run.
#pragma once

#include <string>
#include <string_view>

namespace peld {

std::string Base64(std::string_view bytes);

// "'sha256-…'" for an inline <style> or <script> whose text is exactly `text`.
std::string InlineHashSource(std::string_view text);

// The policy for a page whose only style sheet and script are these texts.
std::string ContentPolicy(std::string_view style, std::string_view script);

}  // namespace peld
