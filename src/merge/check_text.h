// The text `peld check` prints: one block per file, the passes together, the
// erase step's files, and the result.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace peld {

struct CheckResult;

struct Finding;
struct BufferingBreak;

std::string CheckReportText(const CheckResult& result);

// A finding in the check's own words, as its lines: the first says where (its
// line in the file) and what it means for a run ("would stop ...", "would
// count wrongly: ...", "warning: ...") before its text's first line; the
// text's further lines follow as they are.
std::vector<std::string> FindingLines(const Finding& finding);

// A station whose records the months (or the period) and the whole logs
// count apart, because it is buffered in one run and not in the other: a
// warning, as the runs count as their rules say.
Finding BufferingBreakFinding(const BufferingBreak& found);

// A text as it can stand on one line of a terminal: its controls as '?'
// (PrintableText), so that a name or a record can neither move the cursor nor
// break the line. QuotedText puts it in double quotes (a callsign may hold
// blanks).
std::string ShownText(std::string_view text);
std::string QuotedText(std::string_view text);

}  // namespace peld
