#include "app/erase_temp_logs.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <vector>

#include "console/ask.h"
#include "console/file_channel.h"
#include "console/output_sink.h"
#include "console/upper_case.h"
#include "errors/failure.h"
#include "errors/failure_numbers.h"
#include "errors/system_errors.h"

namespace peld {

namespace {

// Regular files whose name holds no dot, in the order the directory lists
// them; never a link, a directory, the running program itself or a file the
// operator named to the run (a log, a report file read or written, a text
// report), whatever its name.
std::vector<std::string> FilesWithoutExtension(const FileChannels& files, const std::string& own_executable) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(".");
    if (dir == nullptr) throw Failure{FileFailure(errno)};
    struct stat own {};
    bool have_own = !own_executable.empty() && ::stat(own_executable.c_str(), &own) == 0;
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name.find('.') != std::string::npos) continue;
        struct stat st {};
        if (::lstat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (have_own && st.st_dev == own.st_dev && st.st_ino == own.st_ino) continue;
        if (IsOperatorFile(files, FileId{st.st_dev, st.st_ino})) continue;
        names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

}  // namespace

void EraseTempLogs(Screen& screen, Keyboard& keyboard, FileChannels& files, const std::string& own_executable) {
    OutputSink out = ScreenSink(screen);
    WriteText(out, " WARNING -  the next step will erase ALL files in this SUB-directory with ");
    EndLine(out);
    WriteText(out, "            no filename EXTENSION. Failure to erase temp logs will make   ");
    EndLine(out);
    WriteText(out, "            the next report processed inaccurate.");
    EndLine(out);
    std::string answer = Ask(screen, keyboard, " DO YOU WANT TO ERASE TEMP LOGS (ERASE *. ) Y/n ");
    if (UpperCase(answer) == "N") return;
    std::vector<std::string> names = FilesWithoutExtension(files, own_executable);
    if (names.empty()) throw Failure{kFileNotFound};
    for (const std::string& name : names) DeleteFile(files, name);
}

}  // namespace peld
