// What the log and temp-log readers keep between records: the count of the
// records taken and the record last accepted, which the error stop shows.
#pragma once

#include <string>

namespace peld {

// Kept for the whole run and never reset by a cycle: pass 1 counts on from
// log to log, pass 2 starts again at 0 for each temp log, and the report
// reader counts its records on the same counter.
struct RecordState {
    float record_counter = 0;
    std::string current_record;  // the record a log reader last accepted
    std::string line_just_read;  // pass 2: the line read, before it is compared
};

}  // namespace peld
