// The text `peld check` prints: one block per file, the passes together, the
// erase step's files, and the result.
#pragma once

#include <string>
#include <string_view>

namespace peld {

struct CheckResult;

std::string CheckReportText(const CheckResult& result);

// A text as it can stand on one line of a terminal: its controls as '?'
// (PrintableText), so that a name or a record can neither move the cursor nor
// break the line. QuotedText puts it in double quotes (a callsign may hold
// blanks).
std::string ShownText(std::string_view text);
std::string QuotedText(std::string_view text);

}  // namespace peld
