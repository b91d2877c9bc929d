// What a history records of one log or report file.
#pragma once

#include <optional>
#include <string>

#include "history/history.h"

namespace peld {

// A log from its bytes: size and SHA-256, and the digest of its records read
// by the run's record reader (left empty when they cannot all be read: the
// run stops there). Its records and first and last stamps, and the digest the
// history keeps, are those pass 1 reads of it in the run
// (batch/progress_line.h), filled in once the run has read it.
struct DescribedLog {
    std::optional<Source> source;
    std::string error;  // e.g. "DEC.LOG cannot be read: No such file or directory"
};
// A batch with a period does not describe its logs so: the reading that
// copies the period's lines takes their digests (ingest/period_lines.h).
DescribedLog DescribeLogFile(const std::string& name);

}  // namespace peld
