/*
 * Copies a few process variables into one struct, treating unset and empty alike so that the
 * struct's defaults survive both.
 */
#include "os/environment.h"

#include <cstdlib>

namespace peld {

namespace {

// The value of `name`, empty when it is unset.
std::string Variable(const char* name) {
    // Null when unset, and a std::string must not be built from null.
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

Environment ReadEnvironment() {
    Environment env;
    env.term = Variable("TERM");
    env.no_color = !Variable("NO_COLOR").empty();
    env.printer = Variable("PELD_PRINTER");
    if (std::string tmp = Variable("TMPDIR"); !tmp.empty()) env.temp_folder = tmp;
    if (std::string epoch = Variable("SOURCE_DATE_EPOCH"); !epoch.empty()) {
        char* end = nullptr;
        const long long v = std::strtoll(epoch.c_str(), &end, 10);
        // The whole value must parse: 12x leaves end at the x and is ignored, as is -5.
        if (end != nullptr && *end == '\0' && v >= 0) env.source_date_epoch = v;
    }
    return env;
}

}  // namespace peld
