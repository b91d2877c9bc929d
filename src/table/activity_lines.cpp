#include "table/activity_lines.h"

#include <cstdio>

#include "text/printable_text.h"

namespace peld {

namespace {

// ", 4.1% of the connect time" of the files with an activity; a table
// without connect time (a month of rejected connections only) has no share
// to give.
std::string Share(const MergedActivity& merged, std::int64_t minutes) {
    const std::optional<double> share = ShareOfConnectTime(merged, minutes);
    if (!share)
        return merged.without.empty() ? " (the table has no connect time)"
                                      : " (no connect time in the files with an activity)";
    char text[64];
    std::snprintf(text, sizeof text, ", %.1f%% of the connect time", *share);
    return text;
}

// "Connections across a restart: 2, 20 h 31 min, 4.1% of the connect time",
// the labels of the two kinds of one width, so that their numbers line up.
std::string Kind(const char* label, const ActivityCell& cell, const MergedActivity& merged) {
    return std::string(label) + std::to_string(cell.connects) + ", " + HoursAndMinutes(cell.minutes) +
           Share(merged, cell.minutes);
}

// More than three names as the first and the last, as the title line has them.
std::string Names(const std::vector<std::string>& names) {
    if (names.size() > 3)
        return names.front() + " ... " + names.back() + " (" + std::to_string(names.size()) + " files)";
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

}  // namespace

std::string HoursAndMinutes(std::int64_t minutes) {
    const std::string sign = minutes < 0 ? "-" : "";
    const std::int64_t m = minutes < 0 ? -minutes : minutes;
    return sign + std::to_string(m / 60) + " h " + std::to_string(m % 60) + " min";
}

std::vector<std::string> ActivityLines(const MergedActivity& merged) {
    std::vector<std::string> lines;
    if (!merged.Any()) return lines;
    const DoubtfulConnections& d = merged.activity.doubtful;
    lines.push_back(Kind("Connections across a restart: ", d.across_restart, merged));
    lines.push_back(Kind("Connections over 24 hours:    ", d.over_a_day, merged));
    // A file name must not end the line or move a terminal's cursor.
    if (!merged.without.empty())
        lines.push_back(
            PrintableText("Not in the lines above (no activity in their history): " + Names(merged.without)));
    return lines;
}

}  // namespace peld
