// What the error stop keeps over the run.
#pragma once

#include <string>

namespace peld {

struct ErrorState {
    int failure_number = 0;  // the failure being handled; 0 once it is handled
    bool handling = false;   // a failure is being handled: another ends the program
    std::string device_name;  // the device of the last device failure of the run
};

}  // namespace peld
