/*
 * Shows the progress of a run as short texts at fixed screen rows, so a later count is written
 * over the earlier one instead of adding a line. Most methods open a ScreenPiece, move the cursor,
 * write through a ScreenSink and then end the piece. Two of them write wherever the cursor already
 * stands, so what they show depends on the call made before them. The object keeps no counts:
 * callers pass in each number and name.
 */
#include "console/progress_display.h"

#include "console/console_sinks.h"
#include "console/screen.h"

namespace peld {

namespace {

constexpr int kWorkingRow = 14;
constexpr int kDuplicatesRow = 15;
constexpr int kNewStationRow = 16;
constexpr int kStationStartedRow = 17;
constexpr int kTempLogWriteRow = 18;
constexpr int kLogLineRow = 19;
constexpr int kUserConnectsRow = 21;
// Same row as the connect count, so whichever is written later lands on the other's text.
constexpr int kAnotherReportRow = 21;
constexpr int kMessageRow = 23;

// The words of a temp-log write, followed by the station number.
const char* WriteWords(TempLogWrite write) {
    switch (write) {
        case TempLogWrite::Buffered: return "WRITING TEMP LOG ";
        case TempLogWrite::Overflow: return "WRITING OFLO LOG ";
        case TempLogWrite::EndOfPass: return "WRITING TEMP LOG # ";
    }
    // Reached only by a value outside the enumerators; the line then starts with the station
    // number.
    return "";
}

// The words, the station number, the next zone and the callsign.
void StationLine(Screen& screen, int row, const char* words, int station, std::string_view callsign) {
    // Shared by the two station messages, which differ only in row and words.
    ScreenPiece piece(screen);
    MoveCursor(screen, row, 1);
    ScreenSink out(screen);
    WriteText(out, words);
    WriteNumber(out, static_cast<float>(station));
    NextZone(out);
    WriteText(out, callsign);
    EndLine(out);
    piece.End();
}

}  // namespace

// The line end matters to ShortLine: it leaves the cursor on row 20, where the next short record
// goes. Each call returns to row 19, so short records after it start at row 20 again.
void ProgressDisplay::ReadingLogLine(float records_read) {
    ScreenPiece piece(screen_);
    MoveCursor(screen_, kLogLineRow, 1);
    ScreenSink out(screen_);
    WriteText(out, "READING LOG LINE #  ");
    WriteNumber(out, records_read);
    EndLine(out);
    piece.End();
}

void ProgressDisplay::ShortLine(std::string_view record) {
    ScreenPiece piece(screen_);
    // At the cursor: below the log line row, one line per short record.
    ScreenSink out(screen_);
    WriteText(out, "SHORT LINE  :");
    WriteText(out, record);
    // Eight blanks cover the tail of a longer record shown here before, up to eight characters.
    WriteText(out, "        ");
    EndLine(out);
    piece.End();
}

void ProgressDisplay::NewStation(int number, std::string_view callsign) {
    ScreenPiece piece(screen_);
    MoveCursor(screen_, kNewStationRow, 1);
    ScreenSink out(screen_);
    WriteNumber(out, static_cast<float>(number));
    WriteText(out, "users, last user so far is ");
    WriteText(out, callsign);
    WriteText(out, "      ");
    EndLine(out);
    piece.End();
}

// All three kinds of write share row 18, so only the latest one stays visible.
void ProgressDisplay::TempLogWritten(TempLogWrite write, int station, std::string_view callsign) {
    StationLine(screen_, kTempLogWriteRow, WriteWords(write), station, callsign);
}

void ProgressDisplay::StationStarted(int station, std::string_view callsign) {
    StationLine(screen_, kStationStartedRow, "NOW WORKING ON LOG ", station, callsign);
}

void ProgressDisplay::Working(float records_read) {
    ScreenPiece piece(screen_);
    // No line end: the cursor stays on the row.
    MoveCursor(screen_, kWorkingRow, 1);
    ScreenSink out(screen_);
    WriteText(out, "WORKING ");
    WriteNumber(out, records_read);
    piece.End();
}

void ProgressDisplay::DuplicateLines(float duplicates) {
    ScreenPiece piece(screen_);
    MoveCursor(screen_, kDuplicatesRow, 1);
    ScreenSink out(screen_);
    WriteText(out, "DUPE LINES ");
    WriteNumber(out, duplicates);
    piece.End();
}

void ProgressDisplay::UserConnects(float connects) {
    ScreenPiece piece(screen_);
    MoveCursor(screen_, kUserConnectsRow, 1);
    ScreenSink out(screen_);
    WriteText(out, "USER CONNECTS  ");
    WriteNumber(out, connects);
    EndLine(out);
    piece.End();
}

// Sets no row itself: the caller places the cursor first.
void ProgressDisplay::ReadingReport(std::string_view file_name) {
    ScreenPiece piece(screen_);
    ScreenSink out(screen_);
    WriteText(out, " WORKING ON REPORT WITH FILENAME OF ");
    WriteText(out, file_name);
    EndLine(out);
    piece.End();
}

// Same row and words as Working, but the line end moves the cursor on to row 15.
void ProgressDisplay::ReportRecordRead(float records_read) {
    ScreenPiece piece(screen_);
    MoveCursor(screen_, kWorkingRow, 1);
    ScreenSink out(screen_);
    WriteText(out, "WORKING ");
    WriteNumber(out, records_read);
    EndLine(out);
    piece.End();
}

void ProgressDisplay::FileRead() { Bell(screen_); }

void MoveToAnotherReportRow(Screen& screen) { MoveCursor(screen, kAnotherReportRow, 1); }

void MoveToMessageRow(Screen& screen) { MoveCursor(screen, kMessageRow, 1); }

}  // namespace peld
