#include "batch/input_refusals.h"

#include "merge/check_text.h"
#include "merge/input_check.h"

namespace peld {

namespace {

// An input of the kind the run does not read: it would count nothing of it.
const char* WrongKind(const FileCheck& file, bool reports) {
    if (!reports && file.kind == FileKind::ReportFile)
        return "it is a report file, not a log\na run of logs counts nothing from it: merge report files with "
               "--reports";
    if (reports && file.kind == FileKind::Log)
        return "it is a log, not a report file\nthe report reader counts nothing from it: read logs without --reports";
    if (reports && file.kind == FileKind::Neither)
        return "it is not a report file\nthe report reader counts nothing from it";
    return nullptr;
}

}  // namespace

std::vector<InputRefusal> InputRefusals(const CheckResult& result, bool reports) {
    std::vector<InputRefusal> refusals;
    for (const FileCheck& file : result.files) {
        if (const char* wrong = WrongKind(file, reports)) {
            refusals.push_back({file.name, FindingLines(Finding(Effect::CountsWrong, wrong))});
            continue;
        }
        // A period asked for (--month, --from, --to) adds its own finding to
        // the file it finds no line of, as one more that counts wrongly.
        for (const Finding& f : file.findings)
            if (f.effect == Effect::CountsWrong) refusals.push_back({file.name, FindingLines(f)});
    }
    return refusals;
}

}  // namespace peld
