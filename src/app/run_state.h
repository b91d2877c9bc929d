// All run-wide state, created at start-up and never reset between cycles.
#pragma once

#include <string>

#include "analysis/pass2_state.h"
#include "console/console.h"
#include "console/progress_display.h"
#include "ingest/line_buffer.h"
#include "ingest/station_table.h"

namespace peld {

struct ErrorState {
    int failure_number = 0;
    bool handling = false;
    std::string device_name;  // the device of the last device failure of the run
};

struct RunState {
    RunState() = default;
    RunState(const RunState&) = delete;
    RunState& operator=(const RunState&) = delete;

    Console console;
    ProgressDisplay progress{console.screen};

    StationTable stations;
    LineBuffer line_buffer;

    float record_counter = 0;
    std::string current_record;  // the line a log reader last accepted
    std::string line_just_read;
    float duplicate_counter = 0;
    float user_connects = 0;
    bool inside_report = false;
    Pass2State pass2;

    ErrorState errors;
    std::string output_file_name;
    std::string own_executable;  // never erased: the running program itself
};

}  // namespace peld
