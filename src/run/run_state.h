// The run: every part of the run-wide state, each owned by the subsystem that
// uses it, created at start-up and never reset between cycles. Only the top of
// the program sees the whole; everything below it takes the parts it uses.
#pragma once

#include <string>

#include "analysis/pass2.h"
#include "console/console.h"
#include "console/progress_display.h"
#include "errors/failure.h"
#include "ingest/line_buffer.h"
#include "ingest/pass1.h"
#include "ingest/record_state.h"
#include "ingest/station_table.h"
#include "report/report_reader.h"

namespace peld {

struct RunState {
    RunState() = default;
    RunState(const RunState&) = delete;
    RunState& operator=(const RunState&) = delete;

    Console console;
    ProgressDisplay display{console.screen};  // the passes' events on the screen
    // Where the passes report: the display, or an observer that passes the
    // events on to it (a batch run's progress line). Must remain live while
    // the run lasts.
    ProgressReporter* progress = &display;
    // Told of each connection pass 2 counts (a batch's activity); none in the
    // interactive program. Must remain live while the run lasts.
    ConnectionObserver* connections = nullptr;

    StationTable stations;
    LineBuffer line_buffer;
    RecordState records;
    Pass2State pass2;
    ReportReader report_reader;
    ErrorState errors;

    std::string output_file_name;  // the report file, named at start-up
    std::string own_executable;    // never erased: the running program itself
};

// The parts each pass works with.
inline Pass1 Pass1Of(RunState& run) {
    return Pass1{run.console.files, run.stations, run.line_buffer, run.records, *run.progress};
}
inline Pass2 Pass2Of(RunState& run) {
    return Pass2{run.console.files, run.stations, run.records, run.pass2, *run.progress, run.connections};
}
inline ReportPass ReportPassOf(RunState& run) {
    return ReportPass{run.console.files, run.stations, run.records, run.report_reader, *run.progress};
}
inline TempLogWriter TempLogWriterOf(RunState& run) {
    return TempLogWriter{run.line_buffer, run.console.files, *run.progress};
}

}  // namespace peld
