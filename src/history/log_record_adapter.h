// The one place where the history reads a log through the program's own
// record reader, so that its record count and time stamps are those of a run.
#pragma once

#include <cstdint>
#include <string>

namespace peld {

struct LogRecordScan {
    int failure = 0;  // the failure number of the open or a read; 0: read whole
    std::uint64_t records = 0;
    std::string first;  // columns 1 to 24 of the first and last usable record
    std::string last;
};

LogRecordScan ScanLogRecords(const std::string& file_name);

}  // namespace peld
