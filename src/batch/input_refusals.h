// What a batch refuses among its inputs before any work because the run would
// count it wrongly: `peld check`'s own findings (src/check), not a second set
// of rules, so the check said beforehand is what the batch does.
#pragma once

#include <string>
#include <vector>

namespace peld {

struct CheckResult;

// One input the run would count wrongly, in the check's words: the file, and
// the lines of its finding (the first with its line number).
struct InputRefusal {
    std::string file;
    std::vector<std::string> lines;
};

// Every finding of the check that says a run would count wrongly, file by
// file, and each input of the wrong kind for the run (a report file among
// logs, a log among the report files of --reports). Findings that say the run
// would stop are left to the run, which stops with them; warnings change no
// count.
std::vector<InputRefusal> InputRefusals(const CheckResult& result, bool reports);

}  // namespace peld
