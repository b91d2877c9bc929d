// Reading one station's temp log: records with duplicates skipped, and the
// handling of records read outside a connection.
#pragma once

#include "analysis/pass2.h"

namespace peld {

struct FileChannel;

// Reads the temp log of station `station` (named as its callsign) from start to
// end on channel 1 and counts its records for that station.
void AnalyzeTempLog(const Pass2& pass, int station);

// The next record of the temp log that is not a duplicate of the current
// record: true with the record as the current record and its event word taken;
// false at the end of the temp log, with the end-of-file flag set. Every line
// read counts; the 100001st line of a temp log stops with the time-out. Each
// duplicate is counted and reported.
bool ReadNextRecord(FileChannel& temp_log, RecordState& records, Pass2State& state, ProgressReporter& progress);

}  // namespace peld
