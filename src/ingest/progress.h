// What the passes report while they work. The work only reports events; an
// observer decides what to show: the screen's progress rows
// (console/progress_display.h) are one, the progress line on standard error of
// a batch another, NullProgress (nothing at all) a third.
#pragma once

#include <string_view>

namespace peld {

// The three writes of pass 1 to a temp log.
enum class TempLogWrite {
    Buffered,   // a buffered station's 50 lines
    Overflow,   // one record of a station beyond the buffered ones
    EndOfPass,  // what is left in the buffer at the end of pass 1
};

class ProgressReporter {
public:
    virtual ~ProgressReporter() = default;

    // Pass 1: a log is about to be opened; before each record of a log, with the records read so far; a
    // record too short to use; a station met for the first time (also while
    // report files are read); a write to a temp log, before it is opened.
    virtual void ReadingLog(std::string_view file_name) = 0;
    virtual void ReadingLogLine(float records_read) = 0;
    // The record just read and counted, before pass 1 uses it.
    virtual void LogRecordRead(std::string_view record) = 0;
    virtual void ShortLine(std::string_view record) = 0;
    virtual void NewStation(int number, std::string_view callsign) = 0;
    // The record just read goes to the temp log of station `station` (after
    // NewStation when the station is new): for an observer that follows
    // where the records go; nothing shows it.
    virtual void StationRecord(int station) { (void)station; }
    virtual void TempLogWritten(TempLogWrite write, int station, std::string_view callsign) = 0;

    // Pass 2: a station's temp log is started; the records read from it (after
    // a record outside a connection); the duplicates skipped and the
    // connections counted over the whole run.
    virtual void StationStarted(int station, std::string_view callsign) = 0;
    virtual void Working(float records_read) = 0;
    virtual void DuplicateLines(float duplicates) = 0;
    virtual void UserConnects(float connects) = 0;

    // Report files: one is started; after each of its records, with the
    // records read so far.
    virtual void ReadingReport(std::string_view file_name) = 0;
    virtual void ReportRecordRead(float records_read) = 0;

    // A log or a report file has been read to its end.
    virtual void FileRead() = 0;
};

// An observer that shows nothing: for reading files where nobody watches (the
// exports read report files with it).
class NullProgress final : public ProgressReporter {
public:
    void ReadingLog(std::string_view) override {}
    void ReadingLogLine(float) override {}
    void LogRecordRead(std::string_view) override {}
    void ShortLine(std::string_view) override {}
    void NewStation(int, std::string_view) override {}
    void TempLogWritten(TempLogWrite, int, std::string_view) override {}
    void StationStarted(int, std::string_view) override {}
    void Working(float) override {}
    void DuplicateLines(float) override {}
    void UserConnects(float) override {}
    void ReadingReport(std::string_view) override {}
    void ReportRecordRead(float) override {}
    void FileRead() override {}
};

}  // namespace peld
