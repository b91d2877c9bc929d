// --month YYYY-MM, --from YYYY-MM-DD and --to YYYY-MM-DD, read alike by every
// command that takes a period.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ingest/period.h"
#include "text/command_line.h"

namespace peld {

// The three options, for a command's option table.
const std::vector<OptionSpec>& PeriodOptions();

// The period the options ask for: none when none is given. The error (no
// "peld: ") names the argument: a month or day that is no date, --from after
// --to, --month beside --from or --to.
struct PeriodChoice {
    std::optional<Period> period;
    std::string error;
};
PeriodChoice PeriodOfCommandLine(const CommandLine& line);

}  // namespace peld
