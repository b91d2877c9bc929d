#include "history/ledger.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "errors/failure.h"
#include "errors/failure_text.h"
#include "os/file_channel.h"
#include "text/printable_text.h"

namespace peld {

namespace {

// 2026-11-30 23:59:10: how the ledger names a time it works out, which no
// line of the log holds as written.
std::string TimeText(const LineTime& t) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

std::string Shown(std::string_view text) { return PrintableText(text); }

std::string LineText(const StampedLine& line) {
    return "line " + std::to_string(line.line) + " (" + Shown(line.stamp) + ")";
}

// The fingerprint of kSharedRun records in a row, from their own.
std::uint64_t RunHash(const std::vector<std::uint64_t>& lines, std::size_t first) {
    std::uint64_t h = 0x9e3779b97f4a7c15u;
    for (std::size_t i = first; i < first + kSharedRun; ++i) {
        h ^= lines[i] + 0x9e3779b97f4a7c15u + (h << 6) + (h >> 2);
        h *= 0xff51afd7ed558ccdu;
    }
    return h;
}

// The day after `date`, at 00:00:00.
LineTime DayAfter(const Date& date) {
    const LineTime start{date.year, date.month, date.day, 0, 0, 0};
    return TimeOfSeconds(SecondsOf(start) + 86400);
}

}  // namespace

std::uint64_t LineHash(std::string_view record) {
    // Eight bytes at a time, each word mixed in: the records of a log are
    // many, every one of them is hashed, and only equal ones need to meet.
    std::uint64_t h = 0xcbf29ce484222325u ^ record.size();
    const auto mix = [&h](std::uint64_t w) {
        h = (h ^ w) * 0xff51afd7ed558ccdu;
        h ^= h >> 29;
    };
    std::size_t i = 0;
    for (; i + 8 <= record.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, record.data() + i, 8);
        mix(w);
    }
    if (i < record.size()) {
        std::uint64_t w = 0;
        std::memcpy(&w, record.data() + i, record.size() - i);
        mix(w);
    }
    h *= 0xc4ceb9fe1a85ec53u;
    return h ^ (h >> 32);
}

void LogFactsBuilder::Record(std::string_view record, const std::optional<LineTime>& stamp, std::int64_t seconds,
                             bool kept) {
    ++records_;
    if (compared_) facts_.lines.push_back(LineHash(record));
    if (!stamp) return;
    // In the room the stamp had: a batch with a period learns every record
    // of its logs. The latest changes at almost every record, and only its
    // time is asked for.
    const auto set = [&](std::optional<StampedLine>& line) {
        if (!line) line.emplace();
        line->line = records_;
        line->time = *stamp;
        line->stamp.assign(record.substr(0, kTimeStampField.width));
    };
    if (!facts_.first) set(facts_.first);
    if (!facts_.earliest || seconds < earliest_seconds_) {
        set(facts_.earliest);
        earliest_seconds_ = seconds;
    }
    if (!facts_.latest || latest_seconds_ < seconds) {
        facts_.latest = stamp;
        latest_seconds_ = seconds;
    }
    if (kept && (!facts_.latest_kept || latest_kept_seconds_ < seconds)) {
        facts_.latest_kept = stamp;
        latest_kept_seconds_ = seconds;
    }
}

std::optional<SharedLines> FindSharedLines(const std::vector<LogFacts>& logs) {
    // Every run of the logs before, by its fingerprint, with where it first
    // stands; each log is looked up in them before its own runs join.
    struct At {
        std::size_t log;
        std::uint64_t line;
    };
    std::unordered_map<std::uint64_t, At> runs;
    // Room for every run of the logs but the last, which is only looked up:
    // the map is never grown in steps.
    std::size_t room = 0;
    for (std::size_t log = 0; log + 1 < logs.size(); ++log) room += logs[log].lines.size();
    runs.reserve(room);
    for (std::size_t log = 0; log < logs.size(); ++log) {
        const std::vector<std::uint64_t>& lines = logs[log].lines;
        if (lines.size() < kSharedRun) continue;
        const std::size_t count = lines.size() - kSharedRun + 1;
        for (std::size_t i = 0; i < count; ++i) {
            auto found = runs.find(RunHash(lines, i));
            if (found != runs.end() && found->second.log != log)
                return SharedLines{found->second.log, log, found->second.line, i + 1};
        }
        if (log + 1 < logs.size())
            for (std::size_t i = 0; i < count; ++i) runs.try_emplace(RunHash(lines, i), At{log, i + 1});
    }
    return std::nullopt;
}

std::vector<std::size_t> TimeOrder(const std::vector<LogFacts>& logs) {
    std::vector<std::size_t> order(logs.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const auto& fa = logs[a].first;
        const auto& fb = logs[b].first;
        if (!fa || !fb) return fa.has_value() && !fb.has_value();
        return fa->time < fb->time;
    });
    return order;
}

std::optional<StampedLine> UncoveredStart(const Period& period, const std::vector<LogFacts>& logs) {
    if (!period.from) return std::nullopt;
    const StampedLine* earliest = nullptr;
    for (const LogFacts& log : logs)
        if (log.earliest && (!earliest || log.earliest->time < earliest->time)) earliest = &*log.earliest;
    if (earliest == nullptr || !Contains(period, earliest->time)) return std::nullopt;
    // A log that begins at the very start of the period lost nothing before it.
    const LineTime midnight{period.from->year, period.from->month, period.from->day, 0, 0, 0};
    if (earliest->time == midnight) return std::nullopt;
    return *earliest;
}

std::string LogOfEarliest(const std::vector<LogFacts>& logs, const StampedLine& earliest) {
    for (const LogFacts& log : logs)
        if (log.earliest && log.earliest->line == earliest.line && log.earliest->time == earliest.time) return log.name;
    return {};
}

std::optional<Unended> PeriodUnended(const Period& period, const std::vector<LogFacts>& logs,
                                     const std::vector<OpenConnection>& open) {
    if (!period.to) return std::nullopt;  // from a day on, to the end of the logs: it ends with them
    std::optional<LineTime> latest;
    for (const LogFacts& log : logs)
        if (log.latest && (!latest || *latest < *log.latest)) latest = log.latest;
    if (!latest) return std::nullopt;  // no stamp at all: nothing falls in any period
    const LineTime after_period = DayAfter(*period.to);
    if (*latest < after_period) return Unended{std::nullopt, after_period};
    // Whether a connection's 24 hours are over goes by the stamps the lines
    // after them kept: one line stamped years ahead at the end of a growing
    // log ends no connection (and holds the month back until the next line).
    std::optional<LineTime> kept;
    for (const LogFacts& log : logs)
        if (log.latest_kept && (!kept || *kept < *log.latest_kept)) kept = log.latest_kept;
    const std::int64_t latest_seconds = SecondsOf(kept ? *kept : *latest);
    for (const OpenConnection& connection : open) {
        if (!Contains(period, connection.start.time)) continue;
        const std::int64_t ends = SecondsOf(connection.start.time) + kLongestConnectionSeconds;
        if (latest_seconds <= ends) return Unended{connection, TimeOfSeconds(ends)};
    }
    return std::nullopt;
}

std::string SharedLinesText(const SharedLines& shared, const std::vector<LogFacts>& logs) {
    const std::string& earlier = logs[shared.earlier].name;
    const std::string& later = logs[shared.later].name;
    return Shown(later) + " and " + Shown(earlier) + " hold the same lines, from line " +
           std::to_string(shared.later_line) + " of " + Shown(later) + " and line " +
           std::to_string(shared.earlier_line) + " of " + Shown(earlier) +
           ": they would be counted twice (one is a copy of the other, or a part of it)";
}

std::string OutOfOrderText(const std::vector<LogFacts>& logs, const std::vector<std::size_t>& order) {
    // The first log named before one that began earlier.
    std::size_t late = 0, early = 0;
    for (std::size_t i = 0; i < logs.size(); ++i) {
        if (order[i] != i) {
            early = order[i];
            late = i;
            break;
        }
    }
    std::string text = "the logs are not named in time order: " + Shown(logs[early].name) + " begins at " +
                       LineText(*logs[early].first) + ", before " + Shown(logs[late].name) + " at " +
                       LineText(*logs[late].first) + "; in time order:";
    for (std::size_t i : order) text += " " + Shown(logs[i].name);
    return text;
}

std::string UncoveredText(const Period& period, const StampedLine& start, const std::string& log_name) {
    std::string period_text = period.from ? DayText(*period.from) : "";
    return "the logs do not reach back to the start of the period (" + period_text + "): their earliest line is " +
           LineText(start) + " of " + Shown(log_name) +
           ", so the lines before it are in an older log: give it too, or --partial to count from there";
}

std::string UnendedText(const Period& period, const Unended& unended, const std::vector<LogFacts>& logs) {
    const std::string period_text = period.to ? DayText(*period.to) : "";
    if (!unended.open)
        return "the period has not ended in the logs yet: they hold no line after " + period_text +
               "; it can be done after " + TimeText(unended.after);
    const OpenConnection& open = *unended.open;
    return "the period has not ended in the logs yet: the connection of " + Shown(open.station) + " begun at " +
           LineText(open.start) + " of " + Shown(logs[open.log].name) +
           " is still open and may end with a line that belongs to the period; it can be done after " +
           TimeText(unended.after);
}

std::optional<ClockWatch::Jump> ClockWatch::Record(std::uint64_t line, std::string_view record,
                                                   const std::optional<LineTime>& stamp) {
    if (!stamp) return std::nullopt;
    const std::int64_t seconds = SecondsOf(*stamp);
    // No jump, none waiting: the stamp before is this one now, kept in the
    // room it had (this is almost every record).
    if (!ahead_ && last_ && !ClockJumps(last_seconds_, seconds)) {
        last_->line = line;
        last_->time = *stamp;
        last_->stamp.assign(record.substr(0, kTimeStampField.width));
        last_seconds_ = seconds;
        return std::nullopt;
    }
    StampedLine here{line, *stamp, std::string(record.substr(0, kTimeStampField.width))};
    std::optional<Jump> jump;
    if (ahead_) {
        if (!ClockJumps(last_seconds_, seconds)) {
            // Back to the time before it: one line stamped ahead.
            jump = Jump{*last_, *ahead_, here};
        } else {
            // Kept: the clock is where the jump took it.
            last_ = std::move(ahead_);
            last_seconds_ = ahead_seconds_;
        }
        ahead_.reset();
    }
    if (!jump && last_ && ClockJumps(last_seconds_, seconds)) {
        if (seconds < last_seconds_) {
            jump = Jump{*last_, here, std::nullopt};
        } else {
            ahead_ = std::move(here);
            ahead_seconds_ = seconds;
            return std::nullopt;
        }
    }
    last_ = std::move(here);
    last_seconds_ = seconds;
    return jump;
}

std::string ClockJumpText(const ClockWatch::Jump& jump) {
    if (jump.back)
        return "the clock jumps ahead by more than 24 hours at " + LineText(jump.to) + ", from " + LineText(jump.from) +
               ", and back at " + LineText(*jump.back) + ": one line stamped ahead, counted with the lines around it";
    return "the clock jumps back by more than 24 hours at " + LineText(jump.to) + ", from " + LineText(jump.from);
}

std::vector<OpenConnection> OpenConnectionsOf(const std::vector<OpenAtEnd>& open) {
    std::vector<OpenConnection> connections;
    for (const OpenAtEnd& o : open)
        connections.push_back(OpenConnection{o.station, StampedLine{o.record, o.start, TimeText(o.start)}, o.log});
    return connections;
}

PeriodInTimeOrder CopyPeriodInTimeOrder(const std::vector<std::string>& logs, const Period& period,
                                        const std::string& folder,
                                        const std::function<void(const TimedRecord&)>& taken) {
    PeriodInTimeOrder p;
    std::vector<LogFacts> firsts;
    try {
        auto files = std::make_unique<FileChannels>();
        files->inflate_gzip = true;
        const std::vector<std::optional<LineTime>> stamps = FirstStampsOf(*files, logs);
        for (std::size_t k = 0; k < logs.size(); ++k) {
            LogFacts f;
            f.name = logs[k];
            if (stamps[k]) f.first = StampedLine{0, *stamps[k], {}};
            firsts.push_back(std::move(f));
        }
    } catch (const Failure& f) {
        p.log.error = "the log " + (f.subject.empty() ? std::string("given") : f.subject) + " cannot be read: error " +
                      FailureText(f.number);
        return p;
    }
    p.order = TimeOrder(firsts);
    for (std::size_t k : p.order) p.names.push_back(logs[k]);
    std::vector<LogFactsBuilder> builders;
    for (const std::string& name : p.names) builders.emplace_back(name, p.names.size() > 1);
    PeriodLogReading reading;
    reading.inflate_gzip = true;
    // A stamp the clock rule set aside tells nothing of where the logs begin
    // and end: the period's coverage and end go by the others. A jump at the
    // end that no line has kept yet shows a line after the period, but ends
    // no connection's 24 hours (PeriodUnended).
    reading.every = [&](const TimedRecord& r) {
        if (r.outlier)
            builders[r.log].Record(r.text, std::nullopt, 0, !r.unconfirmed);
        else
            builders[r.log].Record(r.text, r.own, r.own_seconds, !r.unconfirmed);
    };
    p.log = WritePeriodLog(p.names, period, folder, taken, reading);
    for (LogFactsBuilder& b : builders) p.facts.push_back(b.Take());
    p.open = OpenConnectionsOf(p.log.open);
    return p;
}

}  // namespace peld
