// Pass 2: every station's temp log, in station order, its records with
// duplicates skipped, counted into the station table.
#pragma once

#include <string>
#include <string_view>

#include "analysis/connection.h"

namespace peld {

struct FileChannel;
struct FileChannels;
struct RecordState;
struct StationTable;
class ProgressReporter;

// What the second pass keeps while it reads the stations' temp logs.
struct Pass2State {
    int station = 0;  // the station whose temp log is being read
    bool end_of_file = false;
    std::string event_word;           // columns 26-29 of the current record
    ConnectionTime connection_start;  // of the connection being read
    // Its BBS record, kept for the connection observer in the room of the
    // one before.
    std::string connection_bbs;
    // Counted over the whole run, never reset.
    float duplicate_counter = 0;
    float user_connects = 0;
};

// The parts of the run that pass 2 reads and writes. Each belongs to the run
// and must remain live while the pass runs.
struct Pass2 {
    FileChannels& files;     // each temp log is read on channel 1
    StationTable& stations;  // the callsigns name the temp logs; counted into
    RecordState& records;    // counted; the current record carries over
    Pass2State& state;
    ProgressReporter& progress;
    ConnectionObserver* connections = nullptr;  // told of each connection counted; none: nobody asks
};

void AnalyzeStations(const Pass2& pass);

// Reads the temp log of station `station` (named as its callsign) from start to
// end on channel 1 and counts its records for that station.
void AnalyzeTempLog(const Pass2& pass, int station);

// Whether a line of a temp log is a duplicate of the current record: the line
// pass 2 skips (and counts as a duplicate) rather than counting it again.
inline bool IsDuplicateLine(std::string_view line, std::string_view current_record) { return line == current_record; }

// The next record of the temp log that is not a duplicate of the current
// record: true with the record as the current record and its event word taken;
// false at the end of the temp log, with the end-of-file flag set. Every line
// read counts; the 100001st line of a temp log stops with the time-out. Each
// duplicate is counted and reported.
bool ReadNextRecord(FileChannel& temp_log, RecordState& records, Pass2State& state, ProgressReporter& progress);

}  // namespace peld
