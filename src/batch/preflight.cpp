#include "batch/preflight.h"

#include <cerrno>
#include <cstring>

#include "history/output_check.h"
#include "os/file_identity.h"

namespace peld {

std::string CheckBeforeWork(const BatchOptions& o) {
    for (const std::string& input : o.inputs) {
        const FileIdentity id = IdentifyFile(input);
        if (!id.exists) {
            if (id.error == ENOENT || id.error == ENOTDIR) return "input not found: " + input;
            return "cannot read the input " + input + ": " + std::strerror(id.error);
        }
        if (id.is_folder) return "the input " + input + " is a folder, not a file";
        // A pipe or a device could be read only once, and a batch reads an
        // input for its history before the run reads it.
        if (!id.is_regular) return "the input " + input + " is not a regular file";
    }
    // The history is written after the report file: a name it cannot take
    // would leave a report file without its history.
    // With --reports the report file may be among them: the year merged with
    // its month, read whole before it is replaced. A log never is.
    std::vector<OutputName> outputs{{"report file", o.report, true, o.reports}};
    if (!o.table.empty()) outputs.push_back({"text table", o.table, false});
    return CheckOutputs(outputs, o.inputs, o.reports);
}

}  // namespace peld
