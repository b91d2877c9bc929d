#include "batch/preflight.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "os/work_folder.h"
#include "history/history_file.h"

namespace peld {

namespace {

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// An output's folder must exist: the run makes no folders for its files.
std::string CheckOutputFolder(const std::string& what, const std::string& name) {
    std::string folder = FolderOf(name);
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return "the folder of the " + what + " " + name + " does not exist";
    return {};
}

}  // namespace

std::string CheckBeforeWork(const BatchOptions& o) {
    std::vector<struct stat> inputs;
    for (const std::string& input : o.inputs) {
        struct stat st {};
        if (::stat(input.c_str(), &st) != 0) {
            if (errno == ENOENT || errno == ENOTDIR) return "input not found: " + input;
            return "cannot read the input " + input + ": " + std::strerror(errno);
        }
        if (S_ISDIR(st.st_mode)) return "the input " + input + " is a folder, not a file";
        // A pipe or a device could be read only once, and a batch reads an
        // input for its history before the run reads it.
        if (!S_ISREG(st.st_mode)) return "the input " + input + " is not a regular file";
        inputs.push_back(st);
    }
    struct Output {
        const char* what;
        const std::string& name;
    };
    std::vector<Output> outputs{{"report file", o.report}};
    if (!o.table.empty()) outputs.push_back({"text table", o.table});
    std::vector<struct stat> existing;
    for (const Output& out : outputs) {
        if (std::string e = CheckOutputFolder(out.what, out.name); !e.empty()) return e;
        struct stat st {};
        if (::stat(out.name.c_str(), &st) != 0) continue;
        for (std::size_t i = 0; i < inputs.size(); ++i)
            if (SameFile(st, inputs[i]))
                return std::string("the ") + out.what + " " + out.name + " is the input " + o.inputs[i] +
                       ": it would be replaced while it is read";
        for (const struct stat& other : existing)
            if (SameFile(st, other)) return "the text table " + o.table + " is the report file " + o.report;
        existing.push_back(st);
    }
    if (o.table == o.report) return "the text table " + o.table + " is the report file " + o.report;
    // The history is written after the report file: a name it cannot take
    // would leave a report file without its history.
    struct stat hist {};
    const std::string history = HistoryFileOf(o.report);
    if (::stat(history.c_str(), &hist) == 0 && !S_ISREG(hist.st_mode))
        return "the history " + history + " of the report file is not a file";
    return {};
}

}  // namespace peld
