// What the program takes from its environment, read once where it starts and
// handed to the parts that use it, so that nothing below reads a variable of
// its own.
#pragma once

#include <optional>
#include <string>

namespace peld {

// Where temporary files go when TMPDIR does not say.
inline constexpr const char* kDefaultTempFolder = "/tmp";

struct Environment {
    // TERM: "dumb" keeps the screen a transcript even on a terminal (empty
    // when unset).
    std::string term;
    // NO_COLOR set and not empty: no colours on the screen.
    bool no_color = false;
    // PELD_PRINTER: empty for the lp spooler, "|command" for a command of the
    // operator's, else a device or file path.
    std::string printer;
    // TMPDIR, kDefaultTempFolder when unset or empty.
    std::string temp_folder = kDefaultTempFolder;
    // SOURCE_DATE_EPOCH when it is a count of seconds since 1970: the time a
    // page says it was made, so that it can be made again byte for byte.
    std::optional<long long> source_date_epoch;
};

// The variables as the process has them now.
Environment ReadEnvironment();

}  // namespace peld
