/*
 * Splits a run's connections among its log sources in two steps. While pass 1 reads, LogRecordRead
 * settles the source of the current record and StationRecord then notes it for the station, so the
 * two have to come in that order. Counted later finds a connection's source from the line of its
 * BBS record, which needs the station's records noted by then. With fewer than two sources the
 * bookkeeping is skipped.
 */
#include "history/activity_collector.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "analysis/record_field.h"
#include "ingest/log_format.h"
#include "ingest/pass1.h"
#include "ingest/period.h"

namespace peld {

namespace {

void Add(ActivityCell& cell, std::int64_t minutes) {
    cell.connects += 1;
    cell.minutes += minutes;
}

std::size_t SessionLengthOf(std::int64_t minutes) {
    // A limit belongs to the longer class: 4 minutes give 0, 5 give 1, 59 give 2, and 180 or more
    // give 4.
    std::size_t k = 0;
    while (k < kSessionLimitsMinutes.size() && minutes >= kSessionLimitsMinutes[k]) ++k;
    return k;
}

}  // namespace

std::int64_t CreditedMinutes(const ConnectCredit& credit) {
    // Rounded once, after the sum: 1 hour and 25 minutes give 85.
    return static_cast<std::int64_t>(std::llround(60.0 * credit.hours + static_cast<double>(credit.minutes)));
}

void AddConnection(Activity& activity, const CountedConnection& connection) {
    const std::int64_t minutes = connection.bye ? CreditedMinutes(connection.credit) : 0;
    // The hour the run reads (its field by NumericField, as ConnectionTimeOf
    // reads it; the day and minute are not wanted here), when the field holds
    // one: its value is 0 for a field without a digit (line noise), which is
    // no hour of the board's.
    const std::string_view field = FieldAt(connection.bbs, kHourField);
    const float hour = NumericField(field);
    const bool digit = std::any_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; });
    // The range is tested before the cast makes an index of the value; 23 passes, 24 and 12.5 go
    // to unplaced_hour.
    if (digit && hour >= 0 && hour <= 23 && hour == std::floor(hour))
        Add(activity.by_hour[static_cast<std::size_t>(hour)], minutes);
    else
        Add(activity.unplaced_hour, minutes);
    // Judged apart from the hour: a connection can have a valid hour and still no valid day.
    if (const std::optional<LineTime> time = StampTimeAnyCase(connection.bbs)) {
        Add(activity.by_weekday[static_cast<std::size_t>(WeekdayOf(time->year, time->month, time->day))], minutes);
        Add(activity.by_day[DateOf(*time)], minutes);
    } else {
        Add(activity.unplaced, minutes);
    }
    if (connection.bye)
        activity.sessions[SessionLengthOf(minutes)] += 1;
    else
        activity.unended += 1;
}

ActivityCollector::ActivityCollector(ProgressReporter& next, std::size_t sources,
                                     std::vector<std::uint64_t> records_per_source)
    : next_(next), activities_(sources) {
    // Running sums: sources of 100, 50 and 25 records give the boundaries 100, 150 and 175.
    std::uint64_t sum = 0;
    for (std::uint64_t records : records_per_source) boundaries_.push_back(sum += records);
}

void ActivityCollector::ReadingLog(std::string_view file_name) {
    // The first log keeps index 0; only later ones move it on.
    if (logs_begun_) log_ += 1;
    logs_begun_ = true;
    next_.ReadingLog(file_name);
}

void ActivityCollector::LogRecordRead(std::string_view record) {
    next_.LogRecordRead(record);
    if (activities_.size() < 2) return;  // every connection is the one source's
    records_ += 1;
    source_ = log_;
    // With boundaries 100 and 150, record 100 is source 0's and record 101 source 1's. A source
    // without records repeats the boundary before it and is stepped over.
    if (!boundaries_.empty()) {
        source_ = 0;
        while (source_ + 1 < boundaries_.size() && records_ > boundaries_[source_]) ++source_;
    }
}

void ActivityCollector::StationRecord(int station) {
    next_.StationRecord(station);
    if (activities_.size() < 2 || station < 1) return;
    const auto k = static_cast<std::size_t>(station);
    if (runs_.size() <= k) runs_.resize(k + 1);
    std::vector<Run>& runs = runs_[k];
    // Three records from source 0 and then two from source 1 become the runs {0, 3} and {1, 2}.
    if (!runs.empty() && runs.back().source == source_)
        runs.back().records += 1;
    else
        runs.push_back({source_, 1});
}

std::size_t ActivityCollector::SourceOf(int station, std::uint64_t line) const {
    if (activities_.size() < 2) return 0;
    // Not met by pass 1 (it cannot be): the last source, so that the sums
    // over the sources still hold every connection.
    if (station < 1 || static_cast<std::size_t>(station) >= runs_.size() ||
        runs_[static_cast<std::size_t>(station)].empty())
        return activities_.size() - 1;
    const std::vector<Run>& runs = runs_[static_cast<std::size_t>(station)];
    std::uint64_t upto = 0;
    for (const Run& run : runs) {
        upto += run.records;
        if (line <= upto) return run.source;
    }
    return runs.back().source;
}

void ActivityCollector::Counted(const CountedConnection& connection) {
    if (activities_.empty()) return;
    std::size_t source = SourceOf(connection.station, connection.bbs_line);
    // log_ grows with every log begun, so a source noted from it is held to the last Activity.
    if (source >= activities_.size()) source = activities_.size() - 1;
    AddConnection(activities_[source], connection);
}

}  // namespace peld
