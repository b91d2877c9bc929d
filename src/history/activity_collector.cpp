#include "history/activity_collector.h"

#include <cmath>
#include <utility>

#include "analysis/record_field.h"
#include "ingest/log_format.h"
#include "ingest/pass1.h"
#include "ingest/period.h"
#include "ingest/station_table.h"

namespace peld {

namespace {

void Add(ActivityCell& cell, std::int64_t minutes) {
    cell.connects += 1;
    cell.minutes += minutes;
}

// Monday 0 to Sunday 6, by the calendar (a stamp's weekday name may be wrong).
std::size_t WeekdayOf(const LineTime& time) {
    const std::int64_t days = SecondsOf(LineTime{time.year, time.month, time.day, 0, 0, 0}) / 86400;
    // 1970-01-01 was a Thursday.
    return static_cast<std::size_t>(((days + 3) % 7 + 7) % 7);
}

std::size_t SessionLengthOf(std::int64_t minutes) {
    std::size_t k = 0;
    while (k < kSessionLimitsMinutes.size() && minutes >= kSessionLimitsMinutes[k]) ++k;
    return k;
}

}  // namespace

std::int64_t CreditedMinutes(const ConnectCredit& credit) {
    return static_cast<std::int64_t>(std::llround(60.0 * credit.hours + static_cast<double>(credit.minutes)));
}

void AddConnection(Activity& activity, const CountedConnection& connection) {
    const std::int64_t minutes = connection.bye ? CreditedMinutes(connection.credit) : 0;
    // The hour the run reads, when the field holds one: its value is 0 for
    // a field without a digit (line noise), which is no hour of the board's.
    const float hour = ConnectionTimeOf(connection.bbs).hour;
    const std::string_view field = FieldAt(connection.bbs, kHourField);
    const bool digit = field.find_first_of("0123456789") != std::string_view::npos;
    if (digit && hour >= 0 && hour <= 23 && hour == std::floor(hour))
        Add(activity.by_hour[static_cast<std::size_t>(hour)], minutes);
    else
        Add(activity.unplaced_hour, minutes);
    if (const std::optional<LineTime> time = StampTimeAnyCase(connection.bbs)) {
        Add(activity.by_weekday[WeekdayOf(*time)], minutes);
        Add(activity.by_day[DayText(DateOf(*time))], minutes);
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
    std::uint64_t sum = 0;
    for (std::uint64_t records : records_per_source) boundaries_.push_back(sum += records);
}

void ActivityCollector::ReadingLog(std::string_view file_name) {
    if (logs_begun_) log_ += 1;
    logs_begun_ = true;
    next_.ReadingLog(file_name);
}

void ActivityCollector::LogRecordRead(std::string_view record) {
    next_.LogRecordRead(record);
    if (activities_.size() < 2) return;  // every connection is the one source's
    records_ += 1;
    std::size_t source = log_;
    if (!boundaries_.empty()) {
        source = 0;
        while (source + 1 < boundaries_.size() && records_ > boundaries_[source]) ++source;
    }
    // The records pass 1 writes to a station's temp log, by the callsign its
    // temp log is named after.
    const Pass1Record use = ClassifyRecord(record);
    if (use.use != RecordUse::Station) return;
    // A station's records often come one after another (a connection's).
    if (last_runs_ == nullptr || use.callsign_field != last_field_) {
        last_field_.assign(use.callsign_field);
        callsign_.assign(use.callsign_field);
        NormaliseCallsign(callsign_);
        last_runs_ = &runs_[callsign_];
    }
    std::vector<Run>& runs = *last_runs_;
    if (!runs.empty() && runs.back().source == source)
        runs.back().records += 1;
    else
        runs.push_back({source, 1});
}

std::size_t ActivityCollector::SourceOf(std::string_view callsign, std::uint64_t line) const {
    if (activities_.size() < 2) return 0;
    const auto it = runs_.find(std::string(callsign));
    // Not met by pass 1 (it cannot be): the last source, so that the sums
    // over the sources still hold every connection.
    if (it == runs_.end()) return activities_.size() - 1;
    std::uint64_t upto = 0;
    for (const Run& run : it->second) {
        upto += run.records;
        if (line <= upto) return run.source;
    }
    return it->second.back().source;
}

void ActivityCollector::Counted(const CountedConnection& connection) {
    if (activities_.empty()) return;
    std::size_t source = SourceOf(connection.callsign, connection.bbs_line);
    if (source >= activities_.size()) source = activities_.size() - 1;
    AddConnection(activities_[source], connection);
}

}  // namespace peld
