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

BufferingSums::BufferingSums(std::string whole, std::vector<std::string> files)
    : whole_name_(std::move(whole)), files_(std::move(files)), whole_(UnlimitedTable()) {}

std::size_t BufferingSums::Part(const std::string& name) {
    for (std::size_t k = 0; k < part_names_.size(); ++k)
        if (part_names_[k] == name) return k;
    part_names_.push_back(name);
    parts_.push_back(UnlimitedTable());
    return part_names_.size() - 1;
}

void BufferingSums::Record(std::string_view record, std::size_t file, long line, std::size_t part) {
    const Pass1Record use = ClassifyRecord(record);
    if (use.use != RecordUse::Station) return;
    callsign_.assign(use.callsign_field);
    const int whole_number = StationNumber(whole_, callsign_);  // normalises it
    const int part_number = part == kNoPart ? 0 : StationNumber(parts_[part], callsign_);
    const bool first = static_cast<std::size_t>(whole_number) > last_.size();
    if (first) last_.emplace_back();
    Last& last = last_[static_cast<std::size_t>(whole_number - 1)];
    // One after the other in both runs: the part takes its records of the
    // whole logs in their order, so two of the whole logs in the same part.
    if (!first && part != kNoPart && last.part == part &&
        IsBufferedStation(whole_number) != IsBufferedStation(part_number) &&
        OneRecord(last.record, record, whole_number) != OneRecord(last.record, record, part_number)) {
        auto [found, added] = found_.try_emplace({whole_number, part}, breaks_.size());
        if (added)
            breaks_.push_back({whole_number, part_number, part, last.file, file, last.line, line});
        else
            ++breaks_[found->second].more;
    }
    last.record.assign(record);
    last.file = file;
    last.line = line;
    last.part = part;
}

std::vector<BufferingBreak> BufferingSums::Breaks() const {
    std::vector<BufferingBreak> kept;
    if (StationCount(whole_) > kMaxStations) return kept;
    for (const Found& f : breaks_) {
        if (StationCount(parts_[f.part]) > kMaxStations) continue;
        const bool whole_buffered = IsBufferedStation(f.whole_number);
        const std::string& part = part_names_[f.part];
        BufferingBreak b;
        b.station = StationAt(whole_, f.whole_number).callsign;
        b.buffered_in = whole_buffered ? whole_name_ : part;
        b.unbuffered_in = whole_buffered ? part : whole_name_;
        b.buffered_number = whole_buffered ? f.whole_number : f.part_number;
        b.unbuffered_number = whole_buffered ? f.part_number : f.whole_number;
        b.first = {files_[f.first_file], f.first_line};
        b.second = {files_[f.second_file], f.second_line};
        b.more = f.more;
        kept.push_back(std::move(b));
    }
    return kept;
}

std::vector<BufferingBreak> FindBufferingBreaks(FileChannels& files, const std::vector<std::string>& logs,
                                                const std::optional<Period>& period, const std::string& whole_name) {
    BufferingSums sums(whole_name, logs);
    std::vector<long> lines(logs.size(), 1);
    const std::size_t in_period = period ? sums.Part(PeriodText(*period)) : BufferingSums::kNoPart;
    // The month of the record before, and its run: months change seldom.
    std::optional<std::pair<int, int>> month;
    std::size_t month_part = BufferingSums::kNoPart;
    ReadTimedRecords(files, logs, [&](const TimedRecord& r) {
        long& line = lines[r.log];
        std::size_t part = BufferingSums::kNoPart;
        if (period) {
            if (Contains(*period, r.time)) part = in_period;
        } else {
            if (!month || month->first != r.time.year || month->second != r.time.month) {
                month = {r.time.year, r.time.month};
                month_part = sums.Part(MonthText(DateOf(r.time)));
            }
            part = month_part;
        }
        sums.Record(r.text, r.log, line, part);
        line += LineEndsIn(r.bytes);
    });
    return sums.Breaks();
}

}  // namespace peld
