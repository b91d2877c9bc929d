#include "merge/buffering_sums.h"

#include "analysis/pass2.h"
#include "ingest/line_buffer.h"
#include "ingest/pass1.h"
#include "ingest/period_lines.h"
#include "ingest/progress.h"

namespace peld {

namespace {

// A run's table numbers every station it meets; a run past the table's limit
// stops, which the check says of its own, so the numbering goes on here.
StationTable UnlimitedTable() {
    StationTable table;
    table.limits = kNoStationLimits;
    return table;
}

int StationNumber(StationTable& table, std::string& callsign) {
    NullProgress progress;
    return FindOrAddStation(table, progress, callsign);
}

// Whether pass 2 takes the two records of a station, one after the other in
// its temp log, as one record when the station has number `station`.
bool OneRecord(std::string_view before, std::string_view after, int station) {
    return IsDuplicateLine(TempLogLine(after, station), TempLogLine(before, station));
}

// The line ends in a record's bytes: a CR LF is one, a CR or an LF alone one.
long LineEndsIn(std::string_view bytes) {
    long ends = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            ++ends;
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else if (bytes[i] == '\n') {
            ++ends;
        }
    }
    return ends;
}

}  // namespace

BufferingSums::BufferingSums(std::string whole) : whole_name_(std::move(whole)), whole_(UnlimitedTable()) {}

void BufferingSums::Record(std::string_view record, const LogLine& at, const std::string& part) {
    const Pass1Record use = ClassifyRecord(record);
    if (use.use != RecordUse::Station) return;
    callsign_.assign(use.callsign_field);
    const int whole_number = StationNumber(whole_, callsign_);  // normalises it
    int part_number = 0;
    if (!part.empty()) {
        auto [it, added] = parts_.try_emplace(part);
        if (added) it->second = UnlimitedTable();
        part_number = StationNumber(it->second, callsign_);
    }
    auto [it, first] = last_.try_emplace(callsign_);
    Last& last = it->second;
    // One after the other in both runs: the part takes its records of the
    // whole logs in their order, so two of the whole logs in the same part.
    if (!first && !part.empty() && last.part == part &&
        IsBufferedStation(whole_number) != IsBufferedStation(part_number) &&
        OneRecord(last.record, record, whole_number) != OneRecord(last.record, record, part_number)) {
        const bool whole_buffered = IsBufferedStation(whole_number);
        auto [found, added] = found_.try_emplace({callsign_, part}, breaks_.size());
        if (added) {
            BufferingBreak b;
            b.station = callsign_;
            b.buffered_in = whole_buffered ? whole_name_ : part;
            b.unbuffered_in = whole_buffered ? part : whole_name_;
            b.buffered_number = whole_buffered ? whole_number : part_number;
            b.unbuffered_number = whole_buffered ? part_number : whole_number;
            b.first = last.at;
            b.second = at;
            breaks_.push_back(std::move(b));
        } else {
            ++breaks_[found->second].more;
        }
    }
    last.record.assign(record);
    last.at = at;
    last.part = part;
}

std::vector<BufferingBreak> BufferingSums::Breaks() const {
    auto stops = [&](const std::string& run) {
        const StationTable& table = run == whole_name_ ? whole_ : parts_.at(run);
        return StationCount(table) > kMaxStations;
    };
    std::vector<BufferingBreak> kept;
    for (const BufferingBreak& b : breaks_)
        if (!stops(b.buffered_in) && !stops(b.unbuffered_in)) kept.push_back(b);
    return kept;
}

std::vector<BufferingBreak> FindBufferingBreaks(FileChannels& files, const std::vector<std::string>& logs,
                                                const std::optional<Period>& period, const std::string& whole_name) {
    BufferingSums sums(whole_name);
    std::vector<long> lines(logs.size(), 1);
    const std::string period_name = period ? PeriodText(*period) : std::string();
    ReadTimedRecords(files, logs, [&](const TimedRecord& r) {
        long& line = lines[r.log];
        std::string part;
        if (!period)
            part = MonthText(DateOf(r.time));
        else if (Contains(*period, r.time))
            part = period_name;
        sums.Record(r.text, {logs[r.log], line}, part);
        line += LineEndsIn(r.bytes);
    });
    return sums.Breaks();
}

}  // namespace peld
