// The files given to a merge as the history sees them: each log or report
// file described, a report file with the history found beside it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "history/history.h"
#include "history/history_file.h"
#include "os/file_identity.h"

namespace peld {

struct DescribedInput {
    std::optional<MergeInput> input;
    HistoryLookup history;  // of a report file: None, Used or Stale
    std::string error;      // when there is no input, without "peld: "
};

// A report file: its bytes described, its history looked up (beside the file
// its name leads to: see HistoryFileOf). A history that
// is Refused leaves no input and its message as the error; a Stale one is an
// input without history, and its message is for standard error.
DescribedInput DescribeReportInput(const std::string& name);
// The same of a report file whose SHA-256 and size a reading of it has
// taken: its history looked up by them. `followed`, when given, is where the
// name leads and what it is, as a look-up before the reading found them.
DescribedInput DescribeReportInputOf(const std::string& name, std::string sha256, std::uint64_t size,
                                     const FollowedName* followed = nullptr);

// Both name the file they read by its identity too (see FileIdentity).
// A log: its size and SHA-256, and the digest of its records read by the run's
// record reader (left empty when they cannot all be read: the run stops
// there). Its records and first and last stamps, and the digest the history
// keeps, are those pass 1 reads of it in the run (batch/progress_line.h),
// filled in once the run has read it. A batch with a period does not describe
// its logs so: the reading that copies the period's lines takes their digests
// (ingest/period_lines.h).
DescribedInput DescribeLogInput(const std::string& name);

// A log by its name and identity alone, for the reading that takes its lines
// to fill in its size, SHA-256 and records (a batch with a period).
MergeInput LogInputByName(const std::string& name);

}  // namespace peld
