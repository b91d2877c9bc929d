/*
 * Passes each progress event on to the wrapped reporter and, for some of them, redraws one status
 * line in place. Events that change the pass or the file go through Set, the frequent record
 * events change only the count, and both then call Draw, which decides whether the terminal is
 * written. Record counts and stamps of each log are gathered on the way, also when nothing is
 * shown.
 */
#include "batch/progress_line.h"

#include "ingest/log_format.h"
#include "os/clock.h"
#include "os/write_all.h"
#include "text/number_form.h"
#include "text/printable_text.h"

namespace peld {

namespace {

constexpr long long kRedrawMs = 100;  // at most ten times a second

}  // namespace

void ProgressLine::ReadingLog(std::string_view file_name) {
    inner_.ReadingLog(file_name);
    logs_.emplace_back();
    Set("pass 1", std::string(file_name), 0);
    Draw(true);
}

void ProgressLine::ReadingLogLine(float records_read) {
    inner_.ReadingLogLine(records_read);
    records_ = records_read;
    Draw(false);
}

void ProgressLine::LogRecordRead(std::string_view record) {
    inner_.LogRecordRead(record);
    // A record that comes before any ReadingLog has no entry to be counted in.
    if (logs_.empty()) return;
    LogRead& log = logs_.back();
    ++log.records;
    std::optional<std::string_view> stamp = UsedStamp(record);
    if (!stamp) return;
    // Set once, while last is overwritten each time: the two follow reading order, not the
    // earliest and latest time.
    if (log.first.empty()) log.first.assign(*stamp);
    log.last.assign(*stamp);
}

void ProgressLine::StationStarted(int station, std::string_view callsign) {
    inner_.StationStarted(station, callsign);
    Set("pass 2", "the temp log of \"" + std::string(callsign) + "\"", 0);
    Draw(false);
}

void ProgressLine::Working(float records_read) {
    inner_.Working(records_read);
    records_ = records_read;
    Draw(false);
}

void ProgressLine::ReadingReport(std::string_view file_name) {
    inner_.ReadingReport(file_name);
    // The count carries over until the next ReportRecordRead replaces it.
    Set("report files", std::string(file_name), records_);
    Draw(true);
}

void ProgressLine::ReportRecordRead(float records_read) {
    inner_.ReportRecordRead(records_read);
    records_ = records_read;
    Draw(false);
}

void ProgressLine::Set(const char* pass, std::string where, float records) {
    pass_ = pass;
    where_ = std::move(where);
    records_ = records;
}

void ProgressLine::Draw(bool now) {
    if (!show_) return;
    long long t = MonotonicMs();
    // After a draw at 1000 ms, an unforced call at 1099 returns and one at 1100 draws.
    if (!now && t - last_draw_ms_ < kRedrawMs) return;
    last_draw_ms_ = t;
    // Carriage return, the line, and the rest of the old line erased.
    std::string line = "\rpeld: ";
    line += pass_;
    line += ", ";
    // A callsign comes from a log: nothing in it may reach the terminal as a
    // control character.
    line += PrintableText(where_);
    line += ":";
    line += FormatNumber(records_);
    line += " records read\x1b[K";
    WriteAll(fd_, line);  // progress is not worth a failure
    drawn_ = true;
}

void ProgressLine::Clear() {
    if (!drawn_) return;
    WriteAll(fd_, "\r\x1b[K");
    drawn_ = false;
}

}  // namespace peld
