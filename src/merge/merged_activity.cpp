/*
 * Sums activity file by file and works out shares of the total. Both overloads end in the pointer
 * one, where a file goes either into the sum or into `without`, never both.
 */
#include "merge/merged_activity.h"

namespace peld {

std::optional<double> ShareOfConnectTime(const MergedActivity& merged, std::int64_t minutes) {
    const std::int64_t all = ConnectMinutesOf(merged.activity);
    // Keeps the division from a zero total; 90 of 360 minutes gives 25.0.
    if (all <= 0) return std::nullopt;
    return 100.0 * static_cast<double>(minutes) / static_cast<double>(all);
}

void AddFileActivity(MergedActivity& merged, const std::string& file, const History* history) {
    const std::optional<Activity> activity = history ? ActivityOf(*history) : std::nullopt;
    if (!activity) {
        merged.without.push_back(file);
        return;
    }
    AddActivity(merged.activity, *activity);
    merged.files_with += 1;
}

void AddFileActivity(MergedActivity& merged, const std::string& file, const HistoryLookup& history) {
    const bool used = history.state == HistoryState::Used && history.history;
    AddFileActivity(merged, file, used ? &*history.history : nullptr);
}

}  // namespace peld
