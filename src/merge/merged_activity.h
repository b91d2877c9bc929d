// When the board is busy, over the report files an export, a page or a table
// is made from: each file's activity (the sum over its history's sources,
// ActivityOf), summed, and the files that have none (a report file without a
// history, made by hand or older, or a history written before activity was
// kept), which the time views leave out while the counters hold them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "history/activity.h"
#include "history/history_file.h"

namespace peld {

struct MergedActivity {
    Activity activity;                 // summed over the files that have one
    std::size_t files_with = 0;        // how many files it holds
    std::vector<std::string> without;  // the names of the files without one, in order

    // Some file has an activity: there is something to show.
    bool Any() const { return files_with > 0; }
};

// The share, in per cent, of `minutes` in the connect time of the files that
// have an activity (the others are left out of the counts beside it as well,
// so the share is of like with like); none when they have no connect time.
std::optional<double> ShareOfConnectTime(const MergedActivity& merged, std::int64_t minutes);

// Adds one report file, by its history as it was looked up (a history that
// is not used, Stale or None, gives no activity).
void AddFileActivity(MergedActivity& merged, const std::string& file, const HistoryLookup& history);

// The same for a history at hand; none: the file has no history.
void AddFileActivity(MergedActivity& merged, const std::string& file, const History* history);

}  // namespace peld
