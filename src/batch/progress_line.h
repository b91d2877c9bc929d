// The progress of a run that draws no screen: one line on standard error,
// rewritten in place (pass, file, records read), at most ten times a second.
// It also remembers which file the run was at, for the message of a stop,
// and what pass 1 read of each log, for the history.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ingest/progress.h"

namespace peld {

// What pass 1 read of one log: its records and the stamps of the first and
// last record that is used and has a stamp (UsedStamp; empty when there is
// none).
struct LogRead {
    std::uint64_t records = 0;
    std::string first;
    std::string last;
};

class ProgressLine final : public ProgressReporter {
public:
    // Every event goes on to `inner` as well (the screen model's rows); `fd`
    // gets the line when `show` is set. `inner` must remain live while the
    // line is in use.
    ProgressLine(ProgressReporter& inner, int fd, bool show) : inner_(inner), fd_(fd), show_(show) {}

    void ReadingLog(std::string_view file_name) override;
    void ReadingLogLine(float records_read) override;
    void LogRecordRead(std::string_view record) override;
    void ShortLine(std::string_view record) override { inner_.ShortLine(record); }
    void NewStation(int number, std::string_view callsign) override { inner_.NewStation(number, callsign); }
    void TempLogWritten(TempLogWrite write, int station, std::string_view callsign) override {
        inner_.TempLogWritten(write, station, callsign);
    }
    void StationStarted(int station, std::string_view callsign) override;
    void Working(float records_read) override;
    void DuplicateLines(float duplicates) override { inner_.DuplicateLines(duplicates); }
    void UserConnects(float connects) override { inner_.UserConnects(connects); }
    void ReadingReport(std::string_view file_name) override;
    void ReportRecordRead(float records_read) override;
    void FileRead() override { inner_.FileRead(); }

    // Takes the line off the terminal, before anything else is written there.
    void Clear();

    // What the run was reading last: "DEC.LOG", or "the temp log of Q1ABC".
    const std::string& where() const { return where_; }
    // The logs pass 1 read, in the order it read them.
    const std::vector<LogRead>& logs() const { return logs_; }

private:
    void Set(const char* pass, std::string where, float records);
    void Draw(bool now);

    ProgressReporter& inner_;
    int fd_;
    bool show_;
    const char* pass_ = "";
    std::string where_;
    float records_ = 0;
    long long last_draw_ms_ = -1000;
    bool drawn_ = false;
    std::vector<LogRead> logs_;
};

}  // namespace peld
