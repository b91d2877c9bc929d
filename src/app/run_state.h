// All run-wide state, created at start-up and never reset between cycles.
#pragma once

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "analysis/pass2_state.h"
#include "console/file_channel.h"
#include "console/keyboard.h"
#include "console/printer.h"
#include "console/screen.h"
#include "ingest/line_buffer.h"
#include "ingest/station_table.h"

namespace peld {

struct ErrorState {
    int failure_number = 0;
    bool handling = false;
    std::string device_name;  // the device of the last device failure of the run
};

struct RunState {
    Screen screen;
    Keyboard keyboard;
    Printer printer;
    std::array<FileChannel, 4> channels;  // 1 to 3 are used
    std::unordered_map<std::string, AppendedFile> appended_files;  // by file name
    std::vector<FileId> operator_files;  // read or written by the run under names the operator gave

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
