/*
 * Turns the month or day options into one Period or an error text. A month excludes both day
 * options, while a single day leaves the other end open. With no option given, period and error
 * are both empty, so an empty period alone does not mean failure.
 */
#include "ingest/period_options.h"

namespace peld {

const std::vector<OptionSpec>& PeriodOptions() {
    static const std::vector<OptionSpec> options = {{"--month", true}, {"--from", true}, {"--to", true}};
    return options;
}

PeriodChoice PeriodOfCommandLine(const CommandLine& line) {
    PeriodChoice choice;
    const bool month = line.Has("--month");
    const bool from = line.Has("--from");
    const bool to = line.Has("--to");
    if (month && (from || to)) {
        choice.error = std::string("--month cannot be given with ") + (from ? "--from" : "--to");
        return choice;
    }
    if (month) {
        const std::string text = line.Value("--month");
        choice.period = ParseMonth(text);
        if (!choice.period) choice.error = "--month '" + text + "' is no month (YYYY-MM)";
        return choice;
    }
    if (!from && !to) return choice;
    Period period;
    // Each pointer leads into period, so a parsed day lands in its own end; --from goes first and
    // is the one named when both are wrong.
    for (auto [name, end] : {std::pair{"--from", &period.from}, std::pair{"--to", &period.to}}) {
        if (!line.Has(name)) continue;
        const std::string text = line.Value(name);
        *end = ParseDay(text);
        if (!*end) {
            choice.error = std::string(name) + " '" + text + "' is no day (YYYY-MM-DD)";
            return choice;
        }
    }
    // Equal days pass: both ends are inclusive, so 2026-11-03 to 2026-11-03 is one day.
    if (period.from && period.to && *period.to < *period.from) {
        choice.error = "--from " + DayText(*period.from) + " is after --to " + DayText(*period.to);
        return choice;
    }
    choice.period = period;
    return choice;
}

}  // namespace peld
