/*
 * Decides which files of the temp log folder may be deleted, but deletes nothing itself.
 * ListEraseCandidates gives each regular file without a dot in its name a fate, and ErasableFiles
 * keeps only the names marked Erased. Files are recognised by device and inode, so the program is
 * found under whatever path or hard link names it.
 */
#include "ingest/erase_candidates.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "os/file_channel.h"
#include "errors/failure.h"
#include "os/system_errors.h"

namespace peld {

std::vector<EraseCandidate> ListEraseCandidates(const FileChannels& files, const std::string& own_executable) {
    std::vector<EraseCandidate> candidates;
    // The folder of the temp logs: the current folder or the work folder.
    const int at = files.work_dir_fd;
    // Opens a descriptor of its own, because closedir closes the one given to fdopendir and
    // work_dir_fd must stay open.
    int fd = ::openat(at, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (dir == nullptr) {
        // Saved before close, which may change errno.
        int err = errno;
        if (fd >= 0) ::close(fd);
        throw Failure{FileFailure(err)};
    }
    struct stat own {};
    bool have_own = !own_executable.empty() && ::stat(own_executable.c_str(), &own) == 0;
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        // This also drops the entries "." and "..".
        if (name.find('.') != std::string::npos) continue;
        struct stat st {};
        // Links are not followed, so a link to a regular file is passed over, as is an entry that
        // vanished since it was listed.
        if (::fstatat(at, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        EraseFate fate = EraseFate::Erased;
        if (have_own && st.st_dev == own.st_dev && st.st_ino == own.st_ino)
            fate = EraseFate::KeptProgram;
        else if (IsOperatorFile(files, FileId{st.st_dev, st.st_ino}))
            fate = EraseFate::KeptOperatorFile;
        candidates.push_back({name, fate});
    }
    ::closedir(dir);
    return candidates;
}

std::vector<std::string> ErasableFiles(const FileChannels& files, const std::string& own_executable) {
    std::vector<std::string> names;
    for (EraseCandidate& file : ListEraseCandidates(files, own_executable))
        if (file.fate == EraseFate::Erased) names.push_back(std::move(file.name));
    return names;
}

std::string RunningProgramPath() {
    char path[4096];
    // readlink adds no terminating NUL, so the string is built from the returned length.
    ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

}  // namespace peld
