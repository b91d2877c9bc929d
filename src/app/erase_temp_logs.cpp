#include "app/erase_temp_logs.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <vector>

#include "app/run_state.h"
#include "console/ask.h"
#include "console/file_channel.h"
#include "console/output_sink.h"
#include "errors/failure.h"
#include "errors/system_errors.h"

namespace peld {

namespace {

// Regular files whose name holds no dot, in the order the directory lists
// them; never a link, a directory, the running program itself or a file the
// operator named to the run (a log, a report file read or written, a text
// report), whatever its name.
std::vector<std::string> FilesWithoutExtension(RunState& state) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(".");
    if (dir == nullptr) throw Failure{FileFailure(errno)};
    struct stat own {};
    bool have_own = !state.own_executable.empty() && ::stat(state.own_executable.c_str(), &own) == 0;
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name.find('.') != std::string::npos) continue;
        struct stat st {};
        if (::lstat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (have_own && st.st_dev == own.st_dev && st.st_ino == own.st_ino) continue;
        if (IsOperatorFile(state, FileId{st.st_dev, st.st_ino})) continue;
        names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

}  // namespace

void EraseTempLogs(RunState& state) {
    OutputSink screen = ScreenSink(state);
    WriteText(screen, " WARNING -  the next step will erase ALL files in this SUB-directory with ");
    EndLine(screen);
    WriteText(screen, "            no filename EXTENSION. Failure to erase temp logs will make   ");
    EndLine(screen);
    WriteText(screen, "            the next report processed inaccurate.");
    EndLine(screen);
    std::string answer = Ask(state, " DO YOU WANT TO ERASE TEMP LOGS (ERASE *. ) Y/n ");
    if (UpperCase(answer) == "N") return;
    std::vector<std::string> names = FilesWithoutExtension(state);
    if (names.empty()) throw Failure{53};
    for (const std::string& name : names) DeleteFile(state, name);
}

}  // namespace peld
