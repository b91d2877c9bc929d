// What the error stop keeps over the run.
#pragma once

#include <string>

namespace peld {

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
    };
    Stop last_stop;
};

}  // namespace peld
