#include "os/leftovers.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "os/work_folder.h"

namespace peld {

namespace {

constexpr std::string_view kTempMark = ".peld-";
constexpr std::size_t kRandomPart = 6;  // mkstemp's XXXXXX

bool LooksLikeWorkFolder(std::string_view name) {
    return name.size() == std::strlen(kPrivateFolderPrefix) + kRandomPart && name.starts_with(kPrivateFolderPrefix);
}

// ".NAME.peld-XXXXXX". Not a report name's lock file ".NAME.peld-lock": a
// cleaner holding one for a moment would turn away a batch starting on that
// name; a killed run's lock file is harmless and goes at the end of the next
// batch on the name.
bool LooksLikeTempFile(std::string_view name) {
    if (name.size() < 2 + kTempMark.size() + kRandomPart || name[0] != '.') return false;
    std::string_view tail = name.substr(name.size() - kRandomPart - kTempMark.size());
    if (!tail.starts_with(kTempMark)) return false;
    std::string_view random = tail.substr(kTempMark.size());
    return std::all_of(random.begin(), random.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

// The locks a leftover candidate is held by, taken: a temporary file's own,
// or a work folder's and its lock file's (a run locks the folder before it
// makes the lock file, so a folder being made this moment is never taken).
struct Held {
    int lock = -1;
    int dir = -1;
    bool ok() const { return lock >= 0; }
    void Release() {
        if (lock >= 0) ::close(lock);
        if (dir >= 0) ::close(dir);
        lock = dir = -1;
    }
};

bool TryLock(int fd) {
    int r = 0;
    while ((r = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {}
    return r == 0;
}

Held LockIfDead(int dir_fd, const std::string& name, bool folder) {
    Held held;
    if (folder) {
        held.dir = ::openat(dir_fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat kept {};
        if (held.dir < 0 || ::fstatat(held.dir, kKeptMarkName, &kept, AT_SYMLINK_NOFOLLOW) == 0 || !TryLock(held.dir)) {
            held.Release();
            return held;
        }
        // A folder without its lock file may be one being made this moment.
        held.lock = ::openat(held.dir, kLockFileName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    } else {
        held.lock = ::openat(dir_fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        struct stat st {};
        if (held.lock >= 0 && (::fstat(held.lock, &st) != 0 || !S_ISREG(st.st_mode))) held.Release();
    }
    if (held.lock < 0 || !TryLock(held.lock)) held.Release();
    return held;
}

// Removes a dead work folder's files (only plain files are ever made there), then the folder.
bool RemoveFolder(int dir_fd, const std::string& name) {
    int sub = ::openat(dir_fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (sub < 0) return false;
    DIR* dir = ::fdopendir(sub);
    if (dir == nullptr) {
        ::close(sub);
        return false;
    }
    std::vector<std::string> names;
    while (dirent* e = ::readdir(dir)) {
        std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(n);
    }
    for (const std::string& n : names) ::unlinkat(::dirfd(dir), n.c_str(), 0);
    ::closedir(dir);
    return ::unlinkat(dir_fd, name.c_str(), AT_REMOVEDIR) == 0;
}

std::vector<Leftover> Scan(const std::string& folder, bool remove) {
    std::vector<Leftover> found;
    int dir_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd < 0) return found;
    int list_fd = ::dup(dir_fd);
    DIR* dir = list_fd >= 0 ? ::fdopendir(list_fd) : nullptr;
    if (dir == nullptr) {
        if (list_fd >= 0) ::close(list_fd);
        ::close(dir_fd);
        return found;
    }
    std::vector<Leftover> candidates;
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (LooksLikeWorkFolder(name))
            candidates.push_back({name, true});
        else if (LooksLikeTempFile(name))
            candidates.push_back({name, false});
    }
    ::closedir(dir);
    std::sort(candidates.begin(), candidates.end(),
              [](const Leftover& a, const Leftover& b) { return a.name < b.name; });
    for (const Leftover& c : candidates) {
        Held held = LockIfDead(dir_fd, c.name, c.folder);
        if (!held.ok()) continue;
        bool gone = true;
        if (remove) gone = c.folder ? RemoveFolder(dir_fd, c.name) : ::unlinkat(dir_fd, c.name.c_str(), 0) == 0;
        held.Release();
        if (gone) found.push_back(c);
    }
    ::close(dir_fd);
    return found;
}

}  // namespace

std::vector<Leftover> FindLeftovers(const std::string& folder) { return Scan(folder, false); }

std::vector<Leftover> RemoveLeftovers(const std::string& folder) { return Scan(folder, true); }

std::vector<Leftover> RemoveEmptyFiles(const std::string& folder, const std::function<bool(std::string_view)>& named) {
    std::vector<Leftover> removed;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return removed;
    std::vector<std::string> names;
    while (dirent* e = ::readdir(dir))
        if (named(e->d_name)) names.push_back(e->d_name);
    for (const std::string& name : names) {
        struct stat st {};
        if (::fstatat(::dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_size == 0 && ::unlinkat(::dirfd(dir), name.c_str(), 0) == 0)
            removed.push_back({name, false});
    }
    ::closedir(dir);
    std::sort(removed.begin(), removed.end(), [](const Leftover& a, const Leftover& b) { return a.name < b.name; });
    return removed;
}

std::string LeftoverList(const std::vector<Leftover>& leftovers) {
    std::string list;
    for (const Leftover& l : leftovers) {
        if (!list.empty()) list += ", ";
        list += l.name + (l.folder ? "/" : "");
    }
    return list;
}

}  // namespace peld
