// The parts of the run that pass 2 reads and writes.
#pragma once

namespace peld {

struct FileChannels;
struct Pass2State;
struct RecordState;
struct StationTable;
class ProgressReporter;

// Each part belongs to the run and must remain live while the pass runs.
struct Pass2 {
    FileChannels& files;     // each temp log is read on channel 1
    StationTable& stations;  // the callsigns name the temp logs; counted into
    RecordState& records;    // counted; the current record carries over
    Pass2State& state;
    ProgressReporter& progress;
};

}  // namespace peld
