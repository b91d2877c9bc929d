#include "os/name_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "os/replace_file.h"
#include "os/system_calls.h"

namespace peld {

namespace {

// The lock file's name for `file` (after the link is followed).
std::string LockFileNameFor(const std::string& file) {
    std::string target = file;
    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = ::realpath(file.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    }
    return NameBeside(target, ".peld-lock");
}

// Locks the lock file `path`, made if need be.
NameLockResult LockPath(const std::string& path, NameLock& lock, std::string& error) {
    lock.path = path;
    // A run that ends removes the lock file while it still holds the lock: a
    // run that opened the file just before then finds it gone from the name
    // after locking it, and tries again with a new one.
    for (int attempt = 0; attempt < 16; ++attempt) {
        int fd = ::open(lock.path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0) {
            if (errno == EACCES || errno == EPERM || errno == EROFS) return NameLockResult::Unguarded;
            error = "cannot make the lock file " + lock.path + ": " + std::strerror(errno);
            return NameLockResult::Failed;
        }
        int locked = 0;
        while ((locked = Sys().flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {}
        if (locked != 0) {
            int err = errno;
            ::close(fd);
            if (err == EWOULDBLOCK) return NameLockResult::Busy;
            // A file system without locks: the run goes on unguarded.
            return NameLockResult::Unguarded;
        }
        struct stat held {};
        struct stat named {};
        if (::fstat(fd, &held) == 0 && ::lstat(lock.path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino) {
            lock.fd = fd;
            return NameLockResult::Held;
        }
        ::close(fd);
    }
    error = "cannot lock " + lock.path + ": it keeps being replaced";
    return NameLockResult::Failed;
}

}  // namespace

NameLockResult LockFileName(const std::string& file, NameLock& lock, std::string& error) {
    return LockPath(LockFileNameFor(file), lock, error);
}

NameLockResult LockFolder(const std::string& folder, NameLock& lock, std::string& error) {
    std::string path = folder.empty() ? std::string(".") : folder;
    if (path.back() != '/') path += '/';
    return LockPath(path + kFolderLockName, lock, error);
}

void ReleaseNameLock(NameLock& lock) {
    if (lock.fd < 0) return;
    ::unlink(lock.path.c_str());
    ::close(lock.fd);
    lock.fd = -1;
}

}  // namespace peld
