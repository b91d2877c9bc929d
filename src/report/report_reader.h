// Reading report files back into the station table.
#pragma once

#include <optional>
#include <string>

namespace peld {

struct FileChannels;
struct Keyboard;
struct RecordReader;
struct Screen;
struct StationTable;
class ProgressReporter;

// What the report reader keeps from one file to the next.
struct ReportReader {
    // Between a START and its END: a file that ends inside a report goes on
    // with the next file's items as part of that report.
    bool inside_report = false;
};

// The parts of the run that reading a report file reads and writes. Each
// belongs to the run and must remain live while the file is read.
struct ReportPass {
    FileChannels& files;         // the report file on channel 1
    StationTable& stations;      // each record is added to its station or the totals
    RecordReader& records;       // its counter counts the records read
    ReportReader& reader;
    ProgressReporter& progress;
};

// Reads one report file into the station table and totals.
void ReadReportFile(const ReportPass& pass, const std::string& file_name);

// "ANOTHER ? (y/N)" on row 21: the next report's name, or none.
std::optional<std::string> AskAnotherReport(Screen& screen, Keyboard& keyboard);

}  // namespace peld
