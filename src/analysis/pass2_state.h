// What the second pass keeps while it reads one station's temp log.
#pragma once

#include <string>

namespace peld {

// The day, hour and minute of one record.
struct ConnectionTime {
    float day = 0;
    float hour = 0;
    float minute = 0;
};

struct Pass2State {
    int station = 0;          // the station whose temp log is being read
    bool end_of_file = false;
    std::string event_word;   // columns 26-29 of the current record
    ConnectionTime time;      // day, hour and minute of the current record
};

}  // namespace peld
