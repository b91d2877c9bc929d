// What the second pass keeps while it reads the stations' temp logs.
#pragma once

#include <string>

namespace peld {

// The day, hour and minute of one record (taken only from the "BBS " and
// "BYE " records that open and close a connection).
struct ConnectionTime {
    float day = 0;
    float hour = 0;
    float minute = 0;
};

struct Pass2State {
    int station = 0;  // the station whose temp log is being read
    bool end_of_file = false;
    std::string event_word;           // columns 26-29 of the current record
    ConnectionTime connection_start;  // of the connection being read
    // Counted over the whole run, never reset.
    float duplicate_counter = 0;
    float user_connects = 0;
};

}  // namespace peld
