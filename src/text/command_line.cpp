/*
 * Turns an argument list into options, operands, a help flag or an error in one pass. Each
 * argument is first sorted into operand or option; an option is looked up in the caller's table by
 * its long or short form, and its value comes from the same argument or the next one. Options are
 * stored under their long name, which is what Has and Value search for. An error or a help request
 * ends the pass and leaves what was read before it in place.
 */
#include "text/command_line.h"

#include <algorithm>

#include "text/printable_text.h"

namespace peld {

namespace {

const OptionSpec* FindLong(const std::vector<OptionSpec>& options, std::string_view name) {
    for (const OptionSpec& o : options)
        if (o.name == name) return &o;
    return nullptr;
}

// A short option alone ("-o"), or one with its value glued on ("-oPAGE").
const OptionSpec* FindShort(const std::vector<OptionSpec>& options, std::string_view arg, bool& glued) {
    for (const OptionSpec& o : options) {
        // An empty short name would match the start of every argument in the prefix test below.
        if (o.short_name.empty()) continue;
        if (arg == o.short_name) {
            glued = false;
            return &o;
        }
        if (o.takes_value && arg.substr(0, o.short_name.size()) == o.short_name) {
            glued = true;
            return &o;
        }
    }
    return nullptr;
}

std::string Quoted(std::string_view arg) { return "'" + std::string(arg) + "'"; }

}  // namespace

bool CommandLine::Has(std::string_view name) const {
    return std::any_of(options.begin(), options.end(), [&](const ParsedOption& o) { return o.name == name; });
}

std::string CommandLine::Value(std::string_view name) const {
    for (const ParsedOption& o : options)
        if (o.name == name) return o.value;
    return {};
}

CommandLine ParseCommandLine(const std::vector<std::string>& args, const std::vector<OptionSpec>& options,
                             bool takes_operands) {
    CommandLine line;
    bool options_ended = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.empty()) {
            // An unset shell variable: no file is called so, and no option.
            line.error = "argument " + std::to_string(i + 1) + " is empty";
            return line;
        }
        const bool is_option = !options_ended && arg.size() > 1 && arg[0] == '-';
        if (!is_option) {
            if (!takes_operands) {
                line.error = "unexpected argument " + Quoted(arg);
                return line;
            }
            line.operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            options_ended = true;
            continue;
        }
        if (arg == "-h" || arg == "--help") {
            line.help = true;
            return line;
        }
        const OptionSpec* known = nullptr;
        std::string value;
        bool has_value = false;
        if (arg[1] == '-') {
            const std::size_t eq = arg.find('=');
            // Without `=`, `eq` is npos and the whole argument is the name. The first `=` splits,
            // so `--output=a=b` gives the name `--output` and the value `a=b`.
            known = FindLong(options, std::string_view(arg).substr(0, eq));
            if (known && eq != std::string::npos) {
                if (!known->takes_value) {
                    line.error = "option " + Quoted(known->name) + " takes no value";
                    return line;
                }
                value = arg.substr(eq + 1);
                has_value = true;
            }
        } else {
            bool glued = false;
            known = FindShort(options, arg, glued);
            if (known && glued) {
                value = arg.substr(known->short_name.size());
                has_value = true;
            }
        }
        if (!known) {
            line.error = "unknown argument " + Quoted(arg);
            return line;
        }
        // Messages name the form that was typed, `-o` or `--output`, although the option is stored
        // under its long name.
        const std::string given = std::string(arg[1] == '-' ? known->name : known->short_name);
        if (known->takes_value) {
            // The next argument is taken as it stands, even when it begins with `-`: `-o --print`
            // stores `--print` as the value. `--output=` has already set `has_value`, so it takes
            // no further argument and fails as empty.
            if (!has_value && i + 1 < args.size()) value = args[++i];
            if (value.empty()) {
                line.error = "option " + Quoted(given) + " needs a value";
                return line;
            }
            // Only options with a value are held to one use; a repeated flag is simply stored
            // again.
            if (line.Has(known->name)) {
                line.error = "option " + Quoted(given) + " given twice";
                return line;
            }
        }
        line.options.push_back({std::string(known->name), value});
    }
    return line;
}

std::string UsageErrorText(const std::string& error, std::string_view usage) {
    // The error quotes an argument, which may hold anything.
    return "peld: " + PrintableText(error) + "\n" + std::string(usage);
}

}  // namespace peld
