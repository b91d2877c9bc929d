#include "merge/log_findings.h"

#include <algorithm>
#include <new>

#include "analysis/record_field.h"
#include "errors/failure.h"
#include "errors/failure_numbers.h"
#include "ingest/callsign_word.h"
#include "ingest/log_format.h"
#include "ingest/station_table.h"
#include "merge/check_text.h"
#include "merge/connection_watch.h"
#include "merge/report_findings.h"
#include "os/file_channel.h"
#include "report/report_format.h"
#include "text/counted_words.h"
#include "text/shell_word.h"

namespace peld {

namespace {

// Whether pass 1 and pass 2 read `joined` as they read `line`, its first
// line alone: the same use and callsign, and the same fields (the stamp's
// day and time, the event word, the reject mark, the message type).
bool ReadAlike(std::string_view joined, std::string_view line) {
    const Pass1Record a = ClassifyRecord(joined);
    const Pass1Record b = ClassifyRecord(line);
    if (a.use != b.use || a.callsign_field != b.callsign_field) return false;
    for (LogField field : {kDayField, kHourField, kMinuteField, kEventWordField, kRejectField})
        if (FieldAt(joined, field) != FieldAt(line, field)) return false;
    return MessageType(joined) == MessageType(line);
}

// Lines by their numbers: "line 3", "lines 3, 7 and 9", "lines 3, 7, 9, 12, 15
// and 4 more".
std::string LinesText(const LineList& lines) {
    if (lines.count == 1) return "line " + std::to_string(lines.first.front());
    std::string out = "lines ";
    for (std::size_t i = 0; i < lines.first.size(); ++i) {
        if (i > 0)
            out +=
                (i + 1 == lines.first.size() && lines.count == static_cast<long>(lines.first.size())) ? " and " : ", ";
        out += std::to_string(lines.first[i]);
    }
    if (lines.count > static_cast<long>(lines.first.size()))
        out += " and " + std::to_string(lines.count - static_cast<long>(lines.first.size())) + " more";
    return out;
}

// The command that converts the line ends of `names`, one line each: a CR
// before every LF by sed (for a file of LF-only lines) or by unix2dos, or by
// unix2dos alone (for a file of mixed line ends, where sed would double CRs).
std::string ConversionText(const std::vector<std::string>& names, bool by_sed) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string word = ShownText(ShellWord(names[i]));
        const std::string out = names.size() == 1 ? "NEW" : "NEW" + std::to_string(i + 1);
        const std::string unix2dos = "unix2dos -n " + word + " " + out;
        text += "\nconvert it first: " +
                (by_sed ? "sed 's/$/\\r/' " + word + " > " + out + "   (or: " + unix2dos + ")" : unix2dos);
    }
    return text;
}

}  // namespace

std::uint8_t CallsignMarks::Mark(std::string_view callsign, std::uint8_t marks) {
    std::uint8_t* held;
    if (callsign.size() <= kWordCallsign) {
        held = &short_[CallsignWord(callsign)];
    } else {
        held = &long_[std::string(callsign)];
    }
    const std::uint8_t before = *held;
    const std::uint8_t added = marks & ~before;
    for (std::size_t bit = 0; bit < counts_.size(); ++bit)
        if (added & (1u << bit)) counts_[bit] += 1;
    *held = before | marks;
    return before;
}

std::size_t CallsignMarks::Count(std::uint8_t mark) const {
    for (std::size_t bit = 0; bit < counts_.size(); ++bit)
        if (mark == (1u << bit)) return counts_[bit];
    return 0;
}

void LogCollector::LineEnded(LineEnd kind) {
    switch (kind) {
        case LineEnd::CrLf: scan_.line_ends.cr_lf += 1; break;
        case LineEnd::Cr: scan_.line_ends.cr_alone += 1; break;
        case LineEnd::JoiningLf:
            scan_.line_ends.lf_alone += 1;
            join_lines_.push_back(line_);
            break;
        case LineEnd::JoiningCr:
            scan_.line_ends.cr_alone += 1;
            join_lines_.push_back(line_);
            break;
    }
    line_ += 1;
}

void LogCollector::CallsignRefused(const std::string& callsign, int failure) { refused_.emplace(callsign, failure); }

namespace {

// START where an item of the report reader may begin and end: after the
// start of the line, a comma, a blank, a tab, a quote or a line feed, and
// before the like (RESTART is none).
bool HoldsStartItem(std::string_view record) {
    const auto bound = [](char c) { return c == ',' || c == ' ' || c == '\t' || c == '"' || c == '\n' || c == '\r'; };
    for (std::size_t at = record.find(kReportStart); at != std::string_view::npos;
         at = record.find(kReportStart, at + 1)) {
        const std::size_t end = at + kReportStart.size();
        if ((at == 0 || bound(record[at - 1])) && (end == record.size() || bound(record[end]))) return true;
    }
    return false;
}

}  // namespace

void LogCollector::Record(std::string_view record, RecordUse use, const std::string& callsign,
                          const RecordStamp& read) {
    LogScan& scan = scan_;
    const long line = record_line_;
    scan.records += 1;
    digest_.Add(record);
    if (!scan.start_text) scan.start_text = HoldsStartItem(record);
    // The stamp as it stands; a stamp whose names are in another case is a
    // stamp too, without a time of its own.
    const std::optional<LineTime>& time = read.as_written;
    const bool stamped = read.any_case.has_value();
    const std::string_view stamp = record.substr(0, kTimeStampField.width);
    facts_.Record(record, time);
    if (clock_jumps_)
        if (auto jump = clock_.Record(static_cast<std::uint64_t>(line), record, time))
            scan.clock_jumps.push_back(std::move(*jump));
    if (stamped) scan.stamped += 1;
    if (use == RecordUse::ShortLine) scan.short_lines.Add(line);
    if (use != RecordUse::ShortLine && !stamped) scan.bad_stamps.Add(line);
    if (use != RecordUse::ShortLine && stamped) {
        if (!scan.first_time_stamp) scan.first_time_stamp.emplace(stamp);
        // Assigned in place: no string made and freed for every record.
        if (scan.last_time_stamp)
            scan.last_time_stamp->assign(stamp);
        else
            scan.last_time_stamp.emplace(stamp);
    }
    // A station's record standing alone is a station of its line too.
    const std::uint8_t marks = join_lines_.empty() ? kStation | kLineStation : kStation;
    if (use == RecordUse::Station && (callsigns_.Mark(callsign, marks) & kStation) == 0) {
        scan.stations.push_back(callsign);
        scan.station_lines.push_back(line);
        if (refused_) scan.refused.push_back({refused_->first, refused_->second, line});
    }
    refused_.reset();
    if (watch_) watch_->Record(record, callsign, read.any_case, line, scan.warnings);

    // The record's lines one by one, as its line ends say.
    if (join_lines_.empty()) {
        scan.lines_as_records += 1;
        if (stamped) scan.stamped_lines += 1;
    } else {
        bool counts_otherwise = use == RecordUse::Station;
        std::size_t begin = 0;
        std::string piece_callsign;
        for (std::size_t piece = 0;; ++piece) {
            const std::size_t end = std::min(record.find_first_of("\r\n", begin), record.size());
            const std::string_view text = record.substr(begin, end - begin);
            // The last line's end is the record's last byte: no line after it.
            if (piece > 0 && text.empty() && end == record.size()) break;
            scan.lines_as_records += 1;
            if (StampAnyCase(text)) scan.stamped_lines += 1;
            const Pass1Record own = ClassifyRecord(text);
            if (own.use == RecordUse::Station) {
                piece_callsign.assign(own.callsign_field);
                NormaliseCallsign(piece_callsign);
                callsigns_.Mark(piece_callsign, kLineStation);
                // A station's line after the first is lost in the record.
                if (piece > 0) counts_otherwise = true;
            }
            // The record is counted as its first line alone would be.
            if (piece == 0 && use == RecordUse::Station && ReadAlike(record, text)) counts_otherwise = false;
            if (end == record.size()) break;
            begin = end + 1;
        }
        if (counts_otherwise) {
            if (scan.joins_that_count == 0) scan.first_join_that_counts = join_lines_.front();
            scan.joins_that_count += static_cast<long>(join_lines_.size());
        }
        join_lines_.clear();
    }
    record_line_ = line_;
}

void LogCollector::RecordBytes(std::string_view bytes) {
    RefillMemoryChannel(bytes_, bytes, std::max<std::size_t>(bytes.size(), 1));
    ObserveLog(bytes_, *this);
}

LogScan LogCollector::Finish(int failure) {
    scan_.failure = failure;
    // A log that cannot be read to its end has no digest: the run stops in it.
    if (failure == 0) scan_.records_sha256 = digest_.Hex();
    scan_.stations_of_lines = static_cast<long>(callsigns_.Count(kLineStation));
    scan_.facts = facts_.Take();
    return std::move(scan_);
}

LogScan ScanLog(FileChannel& ch, ConnectionWatch* watch, LogScanWants wants) {
    LogCollector collector(watch, wants);
    try {
        ObserveLog(ch, collector);
    } catch (const Failure& f) {
        return collector.Finish(f.number);
    } catch (const std::bad_alloc&) {
        return collector.Finish(kOutOfMemory);
    }
    return collector.Finish();
}

void AddJoinFindings(const LogScan& scan, const std::vector<std::string>& convert, std::vector<Finding>& findings) {
    if (scan.joins_that_count == 0 || !IsLog(scan)) return;
    const LineEnds& ends = scan.line_ends;
    if (ends.cr_lf == 0 && ends.cr_alone == 0) {
        findings.push_back({Effect::CountsWrong,
                            "its lines end in LF alone\n"
                            "a run reads the whole file as one single record" +
                                ConversionText(convert, true) + "\nconverted, it reads as " +
                                CountedWords(scan.lines_as_records, "record", "records") + " of " +
                                CountedWords(scan.stations_of_lines, "station", "stations"),
                            1});
        return;
    }
    findings.push_back({Effect::CountsWrong,
                        CountedWords(scan.joins_that_count, "line ends", "lines end") +
                            " in LF alone\n"
                            "a run joins each such line to the line after it" +
                            ConversionText(convert, false),
                        scan.first_join_that_counts});
}

void AddRecordFindings(const LogScan& scan, std::vector<Finding>& findings) {
    if (!scan.refused.empty()) {
        const RefusedCallsign& first = scan.refused.front();
        findings.push_back(
            {Effect::Stops,
             "with failure " + std::to_string(first.failure) + " at the temp log of " + QuotedText(first.callsign),
             first.line});
    }
    for (std::size_t i = 0; i < scan.stations.size(); ++i) {
        if (IsReportEnd(scan.stations[i]))
            findings.push_back(
                {Effect::CountsWrong,
                 "a station called END\nthe report file a run writes could not be read back: its reader takes that "
                 "station's line for the end of the report",
                 scan.station_lines[i]});
        else if (!WritesBack(scan.stations[i]))
            findings.push_back(
                {Effect::CountsWrong,
                 "a callsign that the report file a run writes would not give back: " + QuotedText(scan.stations[i]) +
                     "\nthe writer puts it between quotes as it is, and its reader takes it otherwise",
                 scan.station_lines[i]});
    }
    if (scan.short_lines.count > 0)
        findings.push_back({Effect::Warning,
                            CountedWords(scan.short_lines.count, "short line", "short lines") + " (under " +
                                std::to_string(kShortLine) + " characters), which a run shows and skips" +
                                (scan.short_lines.count > 1 ? ": " + LinesText(scan.short_lines) : ""),
                            scan.short_lines.first.front()});
    if (scan.bad_stamps.count > 0)
        findings.push_back({Effect::Warning,
                            CountedWords(scan.bad_stamps.count, "line", "lines") +
                                " without a valid time stamp in columns 1 to 24" +
                                (scan.bad_stamps.count > 1 ? ": " + LinesText(scan.bad_stamps) : "") +
                                "\na connection that begins or ends there takes its day, hour and minute "
                                "from whatever stands in those columns",
                            scan.bad_stamps.first.front()});
    for (const Finding& w : scan.warnings) findings.push_back(w);
    for (const ClockWatch::Jump& jump : scan.clock_jumps)
        findings.push_back(
            {Effect::Warning,
             ClockJumpText(jump) + "\na connection open across it may be credited with the time of the jump",
             static_cast<long>(jump.to.line)});
}

}  // namespace peld
