// The command line of `peld batch`.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ingest/period.h"

namespace peld {

struct BatchOptions {
    std::string report;               // --report NAME: the report file to write
    std::string table;                // --table NAME: the text table, when given
    bool print = false;               // --print: the printed table too
    bool reports = false;             // --reports: the inputs are report files
    std::string work_dir;             // --work-dir DIR; empty: a private folder
    bool keep_temp = false;           // --keep-temp: keep the temp logs
    bool quiet = false;               // --quiet: no progress line
    bool allow_twice = false;         // --allow-twice: count a source twice
    bool allow_overlap = false;       // --allow-overlap: count the same time twice
    std::optional<Period> period;     // --month, --from, --to: only these lines
    bool force = false;               // --force: run inputs that would count wrongly
    bool partial = false;             // --partial: count a period from the logs' earliest line in it
    bool help = false;                // --help
    std::vector<std::string> inputs;  // FILE...: logs or report files, in order
};

// Parses the arguments after `batch`. Empty result: fine; otherwise the
// message that names the wrong argument.
std::string ParseBatchOptions(const std::vector<std::string>& args, BatchOptions& options);

extern const char* const kBatchUsage;

}  // namespace peld
