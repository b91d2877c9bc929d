#include "batch/preflight.h"

#include <cerrno>
#include <cstring>

#include "os/file_status.h"
#include "os/work_folder.h"
#include "history/history_file.h"

namespace peld {

namespace {

// An output's folder must exist: the run makes no folders for its files.
std::string CheckOutputFolder(const std::string& what, const std::string& name) {
    if (StatusOf(FolderOf(name)).type != FileType::Folder)
        return "the folder of the " + what + " " + name + " does not exist";
    return {};
}

}  // namespace

std::string CheckBeforeWork(const BatchOptions& o) {
    std::vector<FileStatus> inputs;
    for (const std::string& input : o.inputs) {
        FileStatus st = StatusOf(input);
        if (st.error != 0) {
            if (st.error == ENOENT || st.error == ENOTDIR) return "input not found: " + input;
            return "cannot read the input " + input + ": " + std::strerror(st.error);
        }
        if (st.type == FileType::Folder) return "the input " + input + " is a folder, not a file";
        // A pipe or a device could be read only once, and a batch reads an
        // input for its history before the run reads it.
        if (st.type != FileType::Regular) return "the input " + input + " is not a regular file";
        inputs.push_back(st);
    }
    struct Output {
        const char* what;
        const std::string& name;
    };
    std::vector<Output> outputs{{"report file", o.report}};
    if (!o.table.empty()) outputs.push_back({"text table", o.table});
    std::vector<FileStatus> existing;
    for (const Output& out : outputs) {
        if (std::string e = CheckOutputFolder(out.what, out.name); !e.empty()) return e;
        FileStatus st = StatusOf(out.name);
        if (st.error != 0) continue;
        // The report file is read back for its history, and a named pipe
        // would hold the run until something reads it: outputs are files.
        if (st.type == FileType::Folder) return std::string("the ") + out.what + " " + out.name + " is a folder";
        if (st.type != FileType::Regular)
            return std::string("the ") + out.what + " " + out.name + " is not a regular file";
        for (std::size_t i = 0; i < inputs.size(); ++i)
            if (SameFile(st, inputs[i]))
                return std::string("the ") + out.what + " " + out.name + " is the input " + o.inputs[i] +
                       ": it would be replaced while it is read";
        for (const FileStatus& other : existing)
            if (SameFile(st, other)) return "the text table " + o.table + " is the report file " + o.report;
        existing.push_back(st);
    }
    if (o.table == o.report) return "the text table " + o.table + " is the report file " + o.report;
    // The history is written after the report file: a name it cannot take
    // would leave a report file without its history.
    const std::string history = HistoryFileName(o.report);
    if (FileStatus hist = StatusOf(history); hist.error == 0 && hist.type != FileType::Regular)
        return "the history " + history + " of the report file is not a file";
    return {};
}

}  // namespace peld
