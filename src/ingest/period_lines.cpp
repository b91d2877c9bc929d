#include "ingest/period_lines.h"

#include <optional>

#include "errors/failure.h"
#include "ingest/log_record.h"
#include "os/file_channel.h"

namespace peld {

namespace {

// Reads the records of one log on channel 1, closing it whatever happens.
template <typename Each>
void ReadRecordsOf(FileChannels& files, const std::string& name, Each each) {
    try {
        OpenChannel(files, kMainChannel, name, ChannelMode::Read);
        FileChannel& ch = Channel(files, kMainChannel);
        std::string record;
        RecordBytes raw;
        for (;;) {
            ReadLogRecord(ch, record, &raw);
            if (!raw.any) break;
            if (!each(record, raw)) break;
        }
        CloseChannel(files, kMainChannel);
    } catch (...) {
        CloseAllChannels(files);
        throw;
    }
}

std::optional<LineTime> FirstStamp(FileChannels& files, const std::vector<std::string>& logs) {
    std::optional<LineTime> first;
    for (const std::string& name : logs) {
        ReadRecordsOf(files, name, [&](const std::string& record, const RecordBytes&) {
            first = StampOf(record);
            return !first;
        });
        if (first) break;
    }
    return first;
}

}  // namespace

void ReadTimedRecords(FileChannels& files, const std::vector<std::string>& logs,
                      const std::function<void(const TimedRecord&)>& each) {
    const std::optional<LineTime> first = FirstStamp(files, logs);
    if (!first) return;
    PeriodRule rule;
    for (std::size_t k = 0; k < logs.size(); ++k) {
        ReadRecordsOf(files, logs[k], [&](const std::string& record, RecordBytes& raw) {
            // A CR after an ordinary LF would be read as an ordinary character
            // too; such a record (a log whose last line ends in LF alone) is
            // joined to the next log's first one, as LF-only lines are joined.
            if (!raw.line_end && k + 1 < logs.size()) raw.bytes += "\r\n";
            const std::optional<LineTime> own = StampOf(record);
            const std::optional<LineTime> time = rule.TimeOf(record, own);
            each(TimedRecord{k, record, raw.bytes, time ? *time : *first, own.has_value(), !raw.line_end});
            return true;
        });
    }
}

std::vector<PeriodTaken> CopyPeriod(FileChannels& files, const std::vector<std::string>& logs, const Period& period,
                                    const std::function<void(const TimedRecord&)>& write) {
    std::vector<PeriodTaken> taken(logs.size());
    ReadTimedRecords(files, logs, [&](const TimedRecord& r) {
        if (!Contains(period, r.time)) return;
        write(r);
        PeriodTaken& t = taken[r.log];
        ++t.records;
        if (r.stamped) {
            std::string stamp(r.text.substr(0, kTimeStampField.width));
            if (t.first.empty()) t.first = stamp;
            t.last = std::move(stamp);
        }
    });
    return taken;
}

std::string PeriodText(const Period& period) {
    if (period.from && period.to && period.from->day == 1 && period.to->year == period.from->year &&
        period.to->month == period.from->month && ParseMonth(MonthText(*period.from)) == period)
        return MonthText(*period.from);
    return (period.from ? DayText(*period.from) : std::string("the start")) + " to " +
           (period.to ? DayText(*period.to) : std::string("the end"));
}

}  // namespace peld
