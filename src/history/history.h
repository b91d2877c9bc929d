// The history of a report file: which logs and report files its counts came
// from, so that merging the same month twice can be seen and refused.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ingest/period.h"

namespace peld {

enum class SourceKind { Log, Report };

// One file whose counts went into a report file, recognised by the SHA-256 of
// its bytes (the name is only for people: files get renamed and copied).
struct Source {
    SourceKind kind = SourceKind::Log;
    std::string name;    // as it was given on the command line
    std::uint64_t size = 0;
    std::string sha256;  // 64 lower-case hexadecimal digits
    // Logs only: columns 1 to 24 of the first and last record long enough to
    // be used (empty when there is none), and the number of records read.
    std::string first;
    std::string last;
    std::uint64_t records = 0;
    // Logs only: the period asked for (--month, --from, --to), whose lines
    // alone were counted; none when the whole log was.
    std::optional<Period> period;
    // The report file through which a joined source came; empty for a file
    // given directly.
    std::string via;

    friend bool operator==(const Source&, const Source&) = default;
};

struct History {
    std::string report_name;    // the report file this history describes
    std::string report_sha256;  // of that report file's bytes
    std::vector<Source> sources;

    friend bool operator==(const History&, const History&) = default;
};

// One file given to a merge: a log, or a report file with the history found
// beside it (none: the report counts as one source itself).
struct MergeInput {
    Source file;
    std::optional<History> history;
};

// The sources of the report file a merge writes: a log as itself, a report
// file with a history as the sources of that history (marked as come through
// it), a report file without one as itself.
std::vector<Source> JoinSources(const std::vector<MergeInput>& inputs);

History JoinHistories(const std::string& report_name, const std::string& report_sha256,
                      const std::vector<MergeInput>& inputs);

// The first file that a merge of the inputs would count twice (the same
// SHA-256 in two places), with both places named, e.g.
//   DEC.LOG is counted twice: given as input, and in YEAR.RPT (its history)
// The places, in order: each input without a history itself, each input with
// one as the sources of its history (two report files of different periods
// may hold the same bytes). So a report file given twice is found, and so is a
// log or report file given beside a report file whose history holds it.
// Empty files are left out: they add nothing, and any two of them have the
// same SHA-256.
struct CountedTwice {
    std::string name;
    std::string message;
};
std::optional<CountedTwice> FindCountedTwice(const std::vector<MergeInput>& inputs);

}  // namespace peld
