// A report file's lines held against the layout its writer produces (START,
// the quoted callsign and ten counters a line, END with the totals), to say
// at which line the report reader would go wrong and why. The reader takes
// items, not lines: once a line departs from the layout, it reads the rest of
// the file out of step, so the first such line is the one that matters.
#pragma once

#include <vector>

#include "merge/input_check.h"

namespace peld {

struct FileChannel;

struct ReportLayout {
    long start_line = 0;  // the START line of the last report begun (0: none)
    std::vector<Finding> findings;
};

// `inside_report`: the report reader's flag as the file begins (a report left
// open by the file before it in the cycle).
ReportLayout CheckReportLayout(FileChannel& ch, bool inside_report);

}  // namespace peld
