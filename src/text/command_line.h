// The one reading of a command line that every command shares, so that each
// takes `--opt value`, `--opt=value`, `--` and `-h`/`--help` alike and names
// a wrong argument in the same words.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace peld {

struct OptionSpec {
    std::string_view name;             // "--report"
    bool takes_value = false;          // `--report NAME` or `--report=NAME`
    std::string_view short_name = {};  // "-o": also `-o NAME` and `-oNAME`
};

struct ParsedOption {
    std::string name;   // the long name, also when the short one was given
    std::string value;  // empty for an option without a value
};

struct CommandLine {
    std::vector<ParsedOption> options;  // in the order given
    std::vector<std::string> operands;  // FILE...: everything that is no option
    bool help = false;                  // -h or --help came before any error
    std::string error;                  // the wrong argument in words (no "peld: "); empty when none

    bool Has(std::string_view name) const;
    // The value of an option that takes one; empty when it was not given.
    std::string Value(std::string_view name) const;
};

// Reads `args` (the arguments after the command's name) left to right:
// - `--` ends the options: every argument after it is an operand, also one
//   that begins with `-`; a lone `-` is always an operand;
// - `-h` and `--help` stop the reading: what follows is not looked at;
// - an option's value is the next argument or follows `=` (`-o` also takes it
//   glued on, `-oPAGE`); it may not be empty, and an option with a value may
//   be given only once;
// - the first wrong argument stops the reading with `error` set: an unknown
//   option, a value missing or given to an option that takes none, an empty
//   argument, or an operand where `takes_operands` is false.
CommandLine ParseCommandLine(const std::vector<std::string>& args, const std::vector<OptionSpec>& options,
                             bool takes_operands);

// What a command says to standard error for a wrong command line: the error
// line (its controls as '?'), then its usage text.
std::string UsageErrorText(const std::string& error, std::string_view usage);

}  // namespace peld
