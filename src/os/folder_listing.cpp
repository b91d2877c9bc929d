/*
 * Reads a folder entry by entry and keeps those that lstat shows to be regular files.
 */
#include "os/folder_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace peld {

int ListRegularFiles(int dir_fd, std::vector<ListedFile>& files) {
    files.clear();
    // Opening "." gives a descriptor of its own for closedir to close, so the caller's stays open.
    int fd = ::openat(dir_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (dir == nullptr) {
        int err = errno;
        if (fd >= 0) ::close(fd);
        return err;
    }
    while (dirent* entry = ::readdir(dir)) {
        struct stat st {};
        // An entry removed since it was read fails here and is passed over.
        if (::fstatat(dir_fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        files.push_back({entry->d_name, st.st_dev, st.st_ino, static_cast<unsigned>(st.st_mode & 07777)});
    }
    ::closedir(dir);
    return 0;
}

}  // namespace peld
