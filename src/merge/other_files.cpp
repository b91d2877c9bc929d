/*
 * Tells what an unusable file is by tests in a fixed order, the first that fits deciding, and
 * words the answer for the user. Unknown covers both a failed read and a file that fits no test.
 */
#include "merge/other_files.h"

#include <string_view>

#include "history/history_file.h"
#include "history/history_json.h"
#include "os/file_bytes.h"
#include "report/summary_table.h"

namespace peld {

OtherKind OtherKindOf(const std::string& name, long records) {
    if (records == 0) return OtherKind::Empty;
    FileRead read = ReadWholeFile(name, kMaxHistoryBytes);
    if (read.error != 0) return OtherKind::Unknown;
    // The byte and header tests see only the first 64 KiB.
    const std::string_view bytes = std::string_view(read.bytes).substr(0, 64 * 1024);
    for (char ch : bytes) {
        // Unsigned, so that bytes from 128 up are not negative and taken for control characters.
        const auto c = static_cast<unsigned char>(ch);
        if ((c < 32 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != 0x1A && c != 0x1B) || c == 127)
            return OtherKind::Binary;
    }
    // The brace spares other files a parse; the parse takes the whole text, since a cut one would
    // fail. A failed parse goes on to the header test.
    if (std::size_t first = bytes.find_first_not_of(" \t\r\n"); first != std::string_view::npos && bytes[first] == '{')
        if (ParseHistory(read.bytes).history) return OtherKind::History;
    const std::string_view header =
        std::string_view(kSummaryHeader).substr(0, std::string_view(kSummaryHeader).find_last_not_of(' ') + 1);
    // A header counts only at the start of a line; after a hit inside one the search resumes a
    // byte further.
    for (std::size_t at = bytes.find(header); at != std::string_view::npos; at = bytes.find(header, at + 1))
        if (at == 0 || bytes[at - 1] == '\n' || bytes[at - 1] == '\r') return OtherKind::SummaryTable;
    return OtherKind::Unknown;
}

std::string NotALogText(OtherKind other) {
    switch (other) {
        case OtherKind::Empty: return "it is empty";
        case OtherKind::SummaryTable: return "it is a summary table (the text a run prints), not a log";
        case OtherKind::History: return "it is a history (the sources of a report file), not a log";
        case OtherKind::Binary: return "it is a binary file, not a log";
        case OtherKind::Unknown: break;
    }
    return "it is neither a log nor a report file: no line begins with a time stamp";
}

}  // namespace peld
