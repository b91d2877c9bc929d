// What a file that is neither a log nor a report file is, when that can be
// told: the files that stand beside logs and report files and get given by
// mistake.
#pragma once

#include <string>

namespace peld {

enum class OtherKind { Unknown, Empty, SummaryTable, History, Binary };

// From its first bytes (and, for what may be a history, its whole text); a
// file larger than a history may be is not looked into. A file the record
// reader finds no record in is empty (`records`).
OtherKind OtherKindOf(const std::string& name, long records);

// Why a run counts nothing of such a file: "it is empty", "it is a summary
// table (the text a run prints), not a log", ...
std::string NotALogText(OtherKind other);

}  // namespace peld
