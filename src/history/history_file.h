// The history file beside a report file: NAME.history for the report file NAME.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "history/history.h"
#include "os/file_bytes.h"

namespace peld {

// What a report file's name gets for its history's: NAME.history.
inline constexpr std::string_view kHistorySuffix = ".history";
std::string HistoryFileName(const std::string& report_name);

// A history holds a line or so per source: one larger than this is no
// history of ours, and is refused before it is read.
inline constexpr std::size_t kMaxHistoryBytes = 16u << 20;

// The history of the report file a name leads to: beside the file at the end
// of its symbolic links, where the report file's replacement writes it too,
// so that a link finds the history of the file it points to.
std::string HistoryFileOf(const std::string& report_name);

enum class HistoryState {
    None,     // no history file: the report file counts as one source itself
    Used,     // the history describes the report file as it is
    Stale,    // it describes other bytes: said on standard error, and the
              // report file counts as one source itself
    Refused,  // it cannot be read or is not a history: the command stops
};

struct HistoryLookup {
    HistoryState state = HistoryState::None;
    std::optional<History> history;  // when Used
    std::string message;             // for Stale and Refused, without "peld: "
    // Refused because the report file itself is damaged, not its history:
    // what it holds is neither generation the history describes.
    bool report_damaged = false;
};

// The decision from what reading the history file gave; `report_name` and
// `report_sha256` are those of the report file it would describe.
HistoryLookup ResolveHistory(const std::string& report_name, const std::string& report_sha256, const FileRead& read);

// Reads HistoryFileOf(report_name) and resolves it (for the report file the
// name leads to).
HistoryLookup LoadHistoryBeside(const std::string& report_name, const std::string& report_sha256);
// The same for a name whose links FollowLinks has followed already.
HistoryLookup LoadHistoryOfFile(const std::string& file, const std::string& report_sha256);

}  // namespace peld
