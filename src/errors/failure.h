// Run-time failures, the other ways out of an operation in progress, and what
// the error stop keeps of them over the run.
#pragma once

#include <string>
#include <utility>

namespace peld {

// A run-time failure, thrown where the failing call is and caught by the error
// stop around each cycle and around the output step.
struct Failure {
    explicit Failure(int failure_number, std::string device_name = {}, std::string subject_name = {})
        : number(failure_number), device(std::move(device_name)), subject(std::move(subject_name)) {}

    int number;
    // The device the failure names, which the error stop then shows for the
    // rest of the run: LPT1 for every printer failure; empty for the failures
    // of files, which leave the device name as it was.
    std::string device;
    // The file or callsign the failure concerns, where the failing call knows
    // it: not shown on the screen, but named by a run that draws none.
    std::string subject;
    // The system's own error behind it (an errno), where a system call failed:
    // a run that draws no screen says it in the system's words beside the
    // failure's ("Permission denied"), as the number alone does not tell why.
    int system_error = 0;
};

// A failure that a system call's error brought about.
inline Failure SystemFailure(int failure_number, int system_error, std::string subject_name = {}) {
    Failure f(failure_number, {}, std::move(subject_name));
    f.system_error = system_error;
    return f;
}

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

// What the error stop keeps over the run.
struct ErrorState {
    int failure_number = 0;   // the failure being handled; 0 once it is handled
    bool handling = false;    // a failure is being handled: another ends the program
    std::string device_name;  // the device of the last device failure of the run

    // The last stop of the run, for a run that draws no screen to report: the
    // failure number (0 for the two limit stops), what it concerned, and the
    // stop text of a limit stop.
    struct Stop {
        int number = 0;
        std::string subject;
        std::string stop_text;
        int system_error = 0;  // Failure::system_error
    };
    Stop last_stop;
};

}  // namespace peld
