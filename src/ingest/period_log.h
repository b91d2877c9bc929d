// The one log a batch with a period runs on: the lines of the period, copied
// unchanged out of the logs in the order given, in the work folder.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ingest/period.h"
#include "ingest/period_lines.h"

namespace peld {

// "2026-11.LOG" for a month, "2026-11-03_2026-11-20.LOG" for days ("start" or
// "end" for an open end): a name with an extension, which the erase step
// never takes.
std::string PeriodLogName(const Period& period);
// That name in `folder`.
std::string PeriodLogPath(const std::string& folder, const Period& period);

struct PeriodLog {
    std::string name;                 // the log written, in the folder
    std::vector<PeriodTaken> taken;   // what each log gave
    std::vector<LogFileDigest> logs;  // each log file whole, as it was read
    std::vector<OpenAtEnd> open;      // the connections open after the logs' last record
    std::string error;                // why it could not be written; empty when it was
};

// Writes the period's lines of `logs` to PeriodLogName in `folder` (replaced
// safely: a failure leaves nothing; a scratch file of the run, not made
// durable), handing each to `taken` too when it is given. A log that cannot
// be read is the error.
//
// How the logs are read, beyond the period's lines: a log named NAME.gz as its
// uncompressed lines (FileChannels::inflate_gzip), and every record of them,
// in the period or not, handed to `every`.
struct PeriodLogReading {
    bool inflate_gzip = false;
    std::function<void(const TimedRecord&)> every;
};
PeriodLog WritePeriodLog(const std::vector<std::string>& logs, const Period& period, const std::string& folder,
                         const std::function<void(const TimedRecord&)>& taken = {},
                         const PeriodLogReading& reading = {});

}  // namespace peld
