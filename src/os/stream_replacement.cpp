/*
 * Opens and checks a target before a SafeReplacement starts on it, and answers small questions
 * about paths with plain results instead of exceptions.
 */
#include "os/stream_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace peld {

int StartReplacement(const std::string& name, SafeReplacement& r) {
    if (name.empty()) return ENOENT;
    bool made = false;
    int fd = OpenWriteTarget(name, O_WRONLY | O_CLOEXEC, made);
    if (fd < 0) return errno;
    struct stat st {};
    int err = ::fstat(fd, &st) != 0 ? errno : 0;
    if (err == 0 && S_ISDIR(st.st_mode)) err = EISDIR;
    if (err == 0 && !S_ISREG(st.st_mode)) err = EINVAL;
    // The mode bits are tested because root can open a file that has none set for writing. A file
    // just made is exempt, since the umask may have cleared its bits.
    if (err == 0 && !made && (st.st_mode & 0222) == 0) err = EACCES;
    if (err != 0) {
        ::close(fd);
        if (made) RemoveIfStillEmpty(name, st.st_dev, st.st_ino);
        return err;
    }
    return r.Start(name, fd, st, made, -1);
}

PathKind KindOfPath(const std::string& name) {
    struct stat st {};
    // A link whose target is gone counts as Missing too.
    if (::stat(name.c_str(), &st) != 0) return PathKind::Missing;
    if (S_ISREG(st.st_mode)) return PathKind::File;
    if (S_ISDIR(st.st_mode)) return PathKind::Folder;
    return PathKind::Other;
}

int RemoveFile(const std::string& name) { return ::unlink(name.c_str()) == 0 ? 0 : errno; }

}  // namespace peld
