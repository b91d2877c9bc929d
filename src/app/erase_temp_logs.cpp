/*
 * Lists the regular files without a dot in the temp log folder and, after a warning and a
 * question, deletes them. ErasableFiles chooses without changing anything; EraseTempLogs deletes
 * what it returns. Files to spare are recognised by device and inode, so a hard link under another
 * name is spared too.
 */
#include "app/erase_temp_logs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "console/ask.h"
#include "console/questions.h"
#include "console/file_channel.h"
#include "console/output_sink.h"
#include "console/upper_case.h"
#include "errors/failure.h"
#include "errors/failure_numbers.h"
#include "errors/system_errors.h"

namespace peld {

std::vector<std::string> ErasableFiles(const FileChannels& files, const std::string& own_executable) {
    std::vector<std::string> names;
    const int at = files.work_dir_fd;
    // Opened anew because fdopendir takes the descriptor over and closedir closes it, while
    // work_dir_fd must stay usable.
    int fd = ::openat(at, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (dir == nullptr) {
        // Saved first, since close may overwrite errno.
        int err = errno;
        if (fd >= 0) ::close(fd);
        throw Failure{FileFailure(err)};
    }
    struct stat own {};
    bool have_own = !own_executable.empty() && ::stat(own_executable.c_str(), &own) == 0;
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        // This also passes over "." and ".." and hidden files.
        if (name.find('.') != std::string::npos) continue;
        struct stat st {};
        // A link is judged as itself, not as its target, and so is skipped, as is an entry that
        // has vanished since it was listed.
        if (::fstatat(at, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        if (have_own && st.st_dev == own.st_dev && st.st_ino == own.st_ino) continue;
        if (IsOperatorFile(files, FileId{st.st_dev, st.st_ino})) continue;
        names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

void EraseTempLogs(Screen& screen, Keyboard& keyboard, FileChannels& files, const std::string& own_executable) {
    OutputSink out = ScreenSink(screen);
    WriteText(out, " WARNING -  the next step will erase ALL files in this SUB-directory with ");
    EndLine(out);
    WriteText(out, "            no filename EXTENSION. Failure to erase temp logs will make   ");
    EndLine(out);
    WriteText(out, "            the next report processed inaccurate.");
    EndLine(out);
    std::string answer = Ask(screen, keyboard, kAskErase);
    if (UpperCase(answer) == "N") return;
    // The list is complete before the first deletion, so the folder does not change while readdir
    // walks it. Finding nothing to erase is a Failure, not a quiet return.
    std::vector<std::string> names = ErasableFiles(files, own_executable);
    if (names.empty()) throw Failure{kFileNotFound};
    for (const std::string& name : names) DeleteFile(files, name);
}

}  // namespace peld
