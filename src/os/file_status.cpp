/*
 * Fills a FileStatus from one stat, lstat or fstat call. Status serves both lookups by name, and
 * Link can come only from the one that does not follow links.
 */
#include "os/file_status.h"

#include <sys/stat.h>

#include <cerrno>

namespace peld {

namespace {

FileStatus Status(const std::string& name, bool follow) {
    FileStatus s;
    struct stat st {};
    if ((follow ? ::stat(name.c_str(), &st) : ::lstat(name.c_str(), &st)) != 0) {
        // The type stays Missing whatever the errno, so a caller must read `error` to tell ENOENT
        // from a refused lookup.
        s.error = errno;
        return s;
    }
    s.type = S_ISREG(st.st_mode)   ? FileType::Regular
             : S_ISDIR(st.st_mode) ? FileType::Folder
             : S_ISLNK(st.st_mode) ? FileType::Link
                                   : FileType::Other;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = st.st_size;
    return s;
}

}  // namespace

FileStatus StatusOf(const std::string& name) { return Status(name, true); }

FileStatus StatusOfDescriptor(int fd) {
    FileStatus s;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        s.error = errno;
        return s;
    }
    s.type = S_ISREG(st.st_mode) ? FileType::Regular : S_ISDIR(st.st_mode) ? FileType::Folder : FileType::Other;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = st.st_size;
    return s;
}
FileStatus StatusOfName(const std::string& name) { return Status(name, false); }

bool SameFile(const FileStatus& a, const FileStatus& b) {
    // The Missing test keeps two default statuses, both with error 0, device 0 and inode 0, from
    // matching.
    return a.error == 0 && b.error == 0 && a.type != FileType::Missing && a.dev == b.dev && a.ino == b.ino;
}

}  // namespace peld
