// Run-time failures and the other ways out of an operation in progress.
#pragma once

#include <string>
#include <utility>

namespace peld {

// A run-time failure, thrown where the failing call is and caught by the error
// stop around each cycle and around the output step.
struct Failure {
    explicit Failure(int failure_number, std::string device_name = {})
        : number(failure_number), device(std::move(device_name)) {}

    int number;
    // The device the failure names, which the error stop then shows for the
    // rest of the run: LPT1 for every printer failure; empty for the failures
    // of files, which leave the device name as it was.
    std::string device;
};

// The two stops that no failure causes: the time-out of a log reader and the
// too-many-records stop of the report reader. Caught where Failure is.
struct RecordLimit {
    std::string stop_text;
};

// The end of the program: the end of the run, the answer N at the error stop,
// Ctrl-C, or the answers running out. Unwinds to RunProgram, which closes the
// console and returns the status.
struct ProgramEnd {
    int status;
};

inline constexpr const char* kTimeOutText = "******* TIME OUT ********";
inline constexpr const char* kTooManyRecordsText = "TOO MANY RECORDS";

}  // namespace peld
