// The progress rows of the screen: each event of the passes on its own row of
// rows 14 to 21, and the rows below them where the dialog that follows a pass
// stands. The only place that knows these rows.
#pragma once

#include "ingest/progress.h"

namespace peld {

struct Screen;

// Row 14: "WORKING" (pass 2, report files); 15: the duplicate lines; 16: the
// newest station; 17: the temp log pass 2 reads; 18: the temp-log writes of
// pass 1; 19: the log line pass 1 reads, the short lines below it; 21: the
// user connects.
class ProgressDisplay final : public ProgressReporter {
public:
    // The screen must remain live while the display is in use.
    explicit ProgressDisplay(Screen& screen) : screen_(screen) {}

    void ReadingLog(std::string_view) override {}  // no row of its own
    void ReadingLogLine(float records_read) override;
    void LogRecordRead(std::string_view) override {}  // shown only through its counter
    void ShortLine(std::string_view record) override;
    void NewStation(int number, std::string_view callsign) override;
    void TempLogWritten(TempLogWrite write, int station, std::string_view callsign) override;
    void StationStarted(int station, std::string_view callsign) override;
    void Working(float records_read) override;
    void DuplicateLines(float duplicates) override;
    void UserConnects(float connects) override;
    void ReadingReport(std::string_view file_name) override;
    void ReportRecordRead(float records_read) override;
    void FileRead() override;

private:
    Screen& screen_;
};

// The cursor to row 21, where "ANOTHER ? (y/N)" follows a report file.
void MoveToAnotherReportRow(Screen& screen);
// The cursor to row 23, where the output choice and the record-error screen
// begin.
void MoveToMessageRow(Screen& screen);

}  // namespace peld
