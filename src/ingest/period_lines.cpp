#include "ingest/period_lines.h"

#include <deque>
#include <optional>

#include "errors/failure.h"
#include "ingest/log_record.h"
#include "os/file_channel.h"
#include "os/sha256.h"

namespace peld {

namespace {

// One record of a log: its text as pass 1 reads it, and its bytes, where
// they lie in the read buffer when they can.
using LogRecord = RecordView;

// Reads the records of one log on channel 1, closing it whatever happens;
// `each` takes a record and says whether to go on. With `whole`, the whole
// file's digest is taken as it is read.
template <typename Each>
void ReadRecordsOf(FileChannels& files, const std::string& name, Each each, LogFileDigest* whole = nullptr) {
    try {
        OpenChannel(files, kMainChannel, name, ChannelMode::Read);
        FileChannel& ch = Channel(files, kMainChannel);
        Sha256Stream digest;
        if (whole) ch.digest = &digest;
        LogRecord record;
        RecordCopies copies;
        for (;;) {
            ReadLogRecord(ch, record, copies);
            if (!record.any || !each(record)) break;
        }
        if (whole) {
            DigestRest(ch);
            *whole = LogFileDigest{ch.digested, digest.Hex()};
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
        ReadRecordsOf(files, name, [&](const LogRecord& record) {
            first = StampOf(record.text);
            return !first;
        });
        if (first) break;
    }
    return first;
}

}  // namespace

void ReadLogRecords(FileChannels& files, const std::string& name, const std::function<bool(std::string_view)>& each) {
    ReadRecordsOf(files, name, [&](const LogRecord& record) { return each(record.text); });
}

std::vector<std::optional<LineTime>> FirstStampsOf(FileChannels& files, const std::vector<std::string>& logs) {
    std::vector<std::optional<LineTime>> stamps;
    for (const std::string& name : logs) stamps.push_back(FirstStamp(files, {name}));
    return stamps;
}

void ReadTimedRecords(FileChannels& files, const std::vector<std::string>& logs,
                      const std::function<void(const TimedRecord&)>& each, std::vector<LogFileDigest>* whole,
                      std::vector<OpenAtEnd>* open, const std::optional<Period>& asked) {
    if (open) open->clear();
    if (whole) whole->assign(logs.size(), LogFileDigest{});
    const std::optional<LineTime> first = FirstStamp(files, logs);
    if (!first) {
        // No record to hand over; the digests are still wanted.
        for (std::size_t k = 0; whole && k < logs.size(); ++k)
            ReadRecordsOf(
                files, logs[k], [](const LogRecord&) { return true; }, &(*whole)[k]);
        return;
    }
    PeriodRule rule(first, asked);
    std::string ended;                  // the bytes of a record that a log's end cut, with a line end
    std::vector<std::uint64_t> begins;  // the records of the logs before each
    std::uint64_t records = 0;
    // Records the rule holds while a jump of the clock waits for the next
    // stamp, as they will be handed on: rare, so copied.
    struct Held {
        std::size_t log;
        std::string text, bytes;
        bool cut, end_mark;
        std::optional<LineTime> own;
        std::int64_t seconds;
    };
    std::deque<Held> held;
    const auto hand_held = [&](const std::vector<PeriodRule::Counted>& times) {
        for (const PeriodRule::Counted& time : times) {
            const Held& h = held.front();
            each(TimedRecord{h.log, h.text, h.bytes, time.time ? *time.time : *first, h.own.has_value(), h.cut,
                             h.end_mark, h.own, time.outlier, time.unconfirmed, h.seconds});
            held.pop_front();
        }
    };
    for (std::size_t k = 0; k < logs.size(); ++k) {
        begins.push_back(records);
        ReadRecordsOf(
            files, logs[k],
            [&](const LogRecord& record) {
                ++records;
                std::string_view bytes = record.bytes;
                // A CR after an ordinary LF would be read as an ordinary character
                // too; such a record (a log whose last line ends in LF alone) is
                // joined to the next log's first one, as LF-only lines are joined.
                if (!record.line_end && k + 1 < logs.size()) {
                    ended.assign(bytes).append("\r\n");
                    bytes = ended;
                }
                const std::optional<LineTime> own = StampOf(record.text);
                const std::int64_t seconds = own ? SecondsOf(*own) : 0;
                const std::vector<PeriodRule::Counted>& times = rule.Give(record.text, own, seconds);
                const bool cut = !record.line_end && !record.end_mark;
                if (held.empty() && times.size() == 1) {
                    const PeriodRule::Counted& time = times.front();
                    each(TimedRecord{k, record.text, bytes, time.time ? *time.time : *first, own.has_value(), cut,
                                     record.end_mark, own, time.outlier, time.unconfirmed, seconds});
                } else {
                    held.push_back(
                        Held{k, std::string(record.text), std::string(bytes), cut, record.end_mark, own, seconds});
                    hand_held(times);
                }
                return true;
            },
            whole ? &(*whole)[k] : nullptr);
    }
    hand_held(rule.Finish());
    if (!open) return;
    for (const PeriodRule::Open& o : rule.OpenNow()) {
        std::size_t k = logs.size() - 1;
        while (k > 0 && begins[k] >= o.record) --k;
        open->push_back(OpenAtEnd{o.Station(), o.start, k, o.record - begins[k]});
    }
}

std::vector<PeriodTaken> CopyPeriod(FileChannels& files, const std::vector<std::string>& logs, const Period& period,
                                    const std::function<void(const TimedRecord&)>& write,
                                    std::vector<LogFileDigest>* whole,
                                    const std::function<void(const TimedRecord&)>& every,
                                    std::vector<OpenAtEnd>* open) {
    std::vector<PeriodTaken> taken(logs.size());
    ReadTimedRecords(
        files, logs,
        [&](const TimedRecord& r) {
            if (every) every(r);
            if (!Contains(period, r.time)) return;
            write(r);
            PeriodTaken& t = taken[r.log];
            ++t.records;
            if (r.stamped) {
                const std::string_view stamp = r.text.substr(0, kTimeStampField.width);
                if (t.first.empty()) t.first = stamp;
                t.last.assign(stamp);  // in the room it has: no allocation a line
            }
        },
        whole, open, period);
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
