// When a board is busy and how long its sessions last: the connections of
// one log source as pass 2 counts them, placed by the time of their BBS
// record. A report file holds only the totals per station; these are kept in
// the history, per log source, so that the page, the table and export can
// merge them as they merge the counters.
//
// Every view adds up to the connects of the source: a connection whose BBS
// record has no valid stamp (a line the run still counts) is counted in
// `unplaced` instead of a weekday and a day, and one whose hour field is no
// hour of the day in `unplaced_hour`, with their minutes; one that never
// ended in the log is counted in `unended` instead of a session length.
// Minutes are the connect time the run credits (hours and minutes of
// ConnectTimeCredit, as minutes), so that the hours, the weekdays and the
// days, each with its unplaced cell, add up to the report's connect time too.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace peld {

struct ActivityCell {
    std::uint64_t connects = 0;
    std::int64_t minutes = 0;
    friend bool operator==(const ActivityCell&, const ActivityCell&) = default;
};

// Session lengths: under 5 minutes, 5 to under 15, 15 to under 60, 60 to
// under 180, 180 and longer.
inline constexpr std::array<std::int64_t, 4> kSessionLimitsMinutes = {5, 15, 60, 180};
inline constexpr std::size_t kSessionLengths = kSessionLimitsMinutes.size() + 1;

// Connections whose connect time is doubtful: run across a restart of the
// board (a "Rest" record between BBS and BYE), or longer than 24 hours. The
// run counts them all the same; these say how many and what they got.
struct DoubtfulConnections {
    ActivityCell across_restart;
    ActivityCell over_a_day;
    friend bool operator==(const DoubtfulConnections&, const DoubtfulConnections&) = default;
};

struct Activity {
    std::array<ActivityCell, 24> by_hour{};      // the hour of the BBS record, 0 to 23
    std::array<ActivityCell, 7> by_weekday{};    // Monday first
    std::map<std::string, ActivityCell> by_day;  // "YYYY-MM-DD" of the BBS record's stamp
    std::array<std::uint64_t, kSessionLengths> sessions{};
    ActivityCell unplaced;       // no valid stamp: in no weekday and no day
    ActivityCell unplaced_hour;  // no hour 0-23 in columns 12-13
    std::uint64_t unended = 0;   // no BYE before the end of the log
    DoubtfulConnections doubtful;

    friend bool operator==(const Activity&, const Activity&) = default;
};

// Adds `from` into `into`, cell by cell.
void AddActivity(Activity& into, const Activity& from);

// The connect time its connections were credited, in minutes: placed by
// hour or not, it is all of the source's connect time.
std::int64_t ConnectMinutesOf(const Activity& activity);

struct History;
// The activity of everything a report file's history counts: the sum over its
// sources. None when some source has none (a report file counted as itself,
// or a log of a history written before activity was kept): the time views
// would show less than the counters.
std::optional<Activity> ActivityOf(const History& history);

}  // namespace peld
