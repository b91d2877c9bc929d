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
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include "ingest/period.h"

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

// The days that had a connection, each with its cell, in the order of their
// dates. Held a month to a block of its 31 cells: a merge of thousands of
// report files sums as many months, and a tree node for each day would hold
// several times the cells it has.
class DayCells {
    struct Month {
        std::uint32_t present = 0;  // bit d - 1: the day d has a cell
        std::array<ActivityCell, 31> cells{};
        friend bool operator==(const Month&, const Month&) = default;
    };
    using Months = std::map<int, Month>;  // by year * 12 + month - 1

public:
    // A day and its cell, as the days are gone through.
    using value_type = std::pair<Date, const ActivityCell&>;

    class const_iterator {
    public:
        const_iterator(Months::const_iterator month, Months::const_iterator end) : month_(month), end_(end) {
            Settle();
        }
        value_type operator*() const {
            const int key = month_->first;
            return {Date{key / 12, key % 12 + 1, day_ + 1}, month_->second.cells[static_cast<std::size_t>(day_)]};
        }
        const_iterator& operator++() {
            ++day_;
            Settle();
            return *this;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) {
            return a.month_ == b.month_ && a.day_ == b.day_;
        }

    private:
        // On the first day at or after day_ that has a cell, or at the end.
        void Settle() {
            while (month_ != end_) {
                const std::uint32_t rest = day_ < 31 ? month_->second.present >> day_ : 0;
                if (rest != 0) {
                    day_ += __builtin_ctz(rest);
                    return;
                }
                ++month_;
                day_ = 0;
            }
            day_ = 0;
        }
        Months::const_iterator month_, end_;
        int day_ = 0;
    };

    // The cell of a valid day, made empty when it has none yet.
    ActivityCell& operator[](const Date& day);
    // The same by its "YYYY-MM-DD"; a text that is no day is a fault of the
    // caller (std::invalid_argument).
    ActivityCell& operator[](std::string_view day);
    // The cell of a day, or none when it had no connection.
    const ActivityCell* Find(const Date& day) const;

    // Adds every day of `from`, cell by cell.
    void Add(const DayCells& from);

    bool empty() const { return months_.empty(); }
    std::size_t size() const;
    const_iterator begin() const { return {months_.begin(), months_.end()}; }
    const_iterator end() const { return {months_.end(), months_.end()}; }

    friend bool operator==(const DayCells&, const DayCells&) = default;

private:
    Months months_;
};

struct Activity {
    std::array<ActivityCell, 24> by_hour{};    // the hour of the BBS record, 0 to 23
    std::array<ActivityCell, 7> by_weekday{};  // Monday first
    DayCells by_day;                           // the day of the BBS record's stamp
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
