// What the check finds of the files of a pass together, and of the folder a
// run works in: the limits of a pass and a cycle, the output step's fold, a
// file counted twice, and files in the way of the temp logs.
#pragma once

#include "merge/input_check.h"

namespace peld {

struct StationTable;

// The logs of the check as one pass and its report files as one cycle:
// files, records and stations together against the limits. `sums`: the
// cycle's rows as its report reader added them up.
void CheckPasses(CheckResult& result, const StationTable& sums);

// What batch finds of the same files before any work: a file whose counts
// the files hold more than once, a report file whose history cannot be used.
void CheckCountedTwice(CheckResult& result);

// A file that stands in the current folder where a station's temp log goes.
void CheckTempLogsInTheWay(CheckResult& result, FileChannels& files);

}  // namespace peld
