/*
 * Builds report lines as strings from the same quote and separator constants that the item reader
 * uses, so writing and reading stay in step.
 */
#include "report/report_format.h"

#include "text/number_form.h"

namespace peld {

namespace {

void AppendQuoted(std::string& line, std::string_view text) {
    line += kReportQuote;
    // Nothing is escaped, so the text must hold no quote: ReadTextItem ends the item at the first
    // one.
    line += text;
    line += kReportQuote;
}

}  // namespace

std::string ReportStartLine() {
    std::string line;
    AppendQuoted(line, kReportStart);
    return line;
}

std::string ReportLine(std::string_view label, const Counters& counters) {
    std::string line;
    AppendQuoted(line, label);
    for (float v : counters) {
        line += kReportSeparator;
        line += CompactNumber(v);
    }
    return line;
}

}  // namespace peld
