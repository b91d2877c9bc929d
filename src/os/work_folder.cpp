#include "os/work_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace peld {

namespace {

std::string Why(const std::string& what, const std::string& path, int err) {
    return what + " " + path + ": " + std::strerror(err);
}

// Every run holds the folder itself: a run in the current folder and a run
// given that folder as its work folder exclude each other too, and the
// current folder gets no file of ours.
WorkFolderError LockFolder(WorkFolder& folder) {
    while (::flock(folder.dir_fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) return "the work folder " + folder.path + " is in use by another peld run";
        return {};  // a file system without locks: the run goes on unguarded
    }
    return {};
}

// Opens and locks the lock file inside an open folder.
WorkFolderError LockFile(WorkFolder& folder) {
    int fd = ::openat(folder.dir_fd, kLockFileName, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return Why("cannot make the lock file in", folder.path, errno);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) return "the work folder " + folder.path + " is in use by another peld run";
        return Why("cannot lock", folder.path, err);
    }
    folder.lock_fd = fd;
    return {};
}

WorkFolderError OpenDir(const std::string& path, WorkFolder& folder) {
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Why("cannot open the work folder", path, errno);
    folder.path = path;
    folder.dir_fd = fd;
    return {};
}

}  // namespace

std::string CurrentFolderPath() {
    char* path = ::getcwd(nullptr, 0);
    if (path == nullptr) return {};
    std::string folder = path;
    std::free(path);
    return folder;
}

WorkFolderError OpenWorkFolder(const std::string& path, bool create, WorkFolder& folder) {
    if (path.empty()) return "the work folder name is empty";
    if (create && ::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST)
        return Why("cannot make the work folder", path, errno);
    if (WorkFolderError e = OpenDir(path, folder); !e.empty()) return e;
    if (WorkFolderError e = LockFolder(folder); !e.empty()) {
        ReleaseWorkFolder(folder);
        return e;
    }
    if (WorkFolderError e = LockFile(folder); !e.empty()) {
        ReleaseWorkFolder(folder);
        return e;
    }
    return {};
}

WorkFolderError CreatePrivateWorkFolder(const std::string& parent, WorkFolder& folder) {
    std::string templ = (parent == "/" ? std::string("/") : parent + "/") + kPrivateFolderPrefix + "XXXXXX";
    if (::mkdtemp(templ.data()) == nullptr) return Why("cannot make a work folder in", parent, errno);
    if (WorkFolderError e = OpenDir(templ, folder); !e.empty()) {
        ::rmdir(templ.c_str());
        return e;
    }
    folder.is_private = true;
    // The folder itself first, then its lock file: a cleaner of leftovers
    // (os/leftovers.h) takes a folder only when it can lock both.
    if (WorkFolderError e = LockFolder(folder); !e.empty()) {
        RemovePrivateWorkFolder(folder);
        return e;
    }
    if (WorkFolderError e = LockFile(folder); !e.empty()) {
        RemovePrivateWorkFolder(folder);
        return e;
    }
    return {};
}

WorkFolderError LockCurrentFolder(WorkFolder& folder) {
    // A folder that cannot be opened for reading (execute permission alone)
    // is worked in unguarded, as it always was.
    if (WorkFolderError e = OpenDir(".", folder); !e.empty()) return {};
    if (WorkFolderError e = LockFolder(folder); !e.empty()) {
        ReleaseWorkFolder(folder);
        return e;
    }
    return {};
}

bool RemovePrivateWorkFolder(WorkFolder& folder) {
    if (!folder.is_private || folder.dir_fd < 0) return false;
    // Only what the run itself made is inside: plain files, no subfolders.
    std::vector<std::string> names;
    int fd = ::dup(folder.dir_fd);
    DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (dir == nullptr) {
        if (fd >= 0) ::close(fd);
        return false;
    }
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    bool all = true;
    for (const std::string& name : names)
        if (::unlinkat(folder.dir_fd, name.c_str(), 0) != 0) all = false;
    std::string path = folder.path;
    ReleaseWorkFolder(folder);
    if (!all || ::rmdir(path.c_str()) != 0) return false;
    return true;
}

void MarkKept(WorkFolder& folder) {
    if (folder.dir_fd < 0) return;
    int fd = ::openat(folder.dir_fd, ".peld.kept", O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd >= 0) ::close(fd);
}

void ReleaseWorkFolder(WorkFolder& folder) {
    if (folder.lock_fd >= 0) ::close(folder.lock_fd);
    if (folder.dir_fd >= 0) ::close(folder.dir_fd);
    folder.lock_fd = folder.dir_fd = -1;
}

}  // namespace peld
