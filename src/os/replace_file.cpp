#include "os/replace_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "os/path_parts.h"
#include "os/signals.h"
#include "os/system_calls.h"
#include "os/write_all.h"

namespace peld {

namespace {

constexpr std::string_view kTempSuffix = ".peld-XXXXXX";

// Writes everything at the descriptor's position (os/write_all), or gives the
// errno; a write that takes nothing is a full disk.
int WriteBytes(int fd, std::string_view bytes) {
    std::size_t written = 0;
    int err = WriteFileAll(fd, bytes.data(), bytes.size(), written);
    return err == kWroteNothing ? ENOSPC : err;
}

int WriteAllAt(int fd, const char* data, std::size_t len, off_t at) {
    while (len > 0) {
        ssize_t n = Sys().pwrite(fd, data, len, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return ENOSPC;
        data += n;
        len -= static_cast<std::size_t>(n);
        at += n;
    }
    return 0;
}

int Sync(int fd) { return Sys().fsync(fd) == 0 ? 0 : errno; }

// Puts a rename on the disk too; a folder that cannot be synced changes nothing.
void SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    Sync(fd);
    ::close(fd);
}

// A new file beside `target`, made exclusively and locked while it is written.
// A cleaner of leftovers may remove the name between the making and the lock:
// then another name is made.
int MakeTempBeside(const std::string& target, std::string& temp_name) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        temp_name = NameBeside(target, kTempSuffix);
        int fd = Sys().mkostemp(temp_name.data(), O_CLOEXEC);
        if (fd < 0) return -1;
        struct stat st {};
        if (Sys().flock(fd, LOCK_EX) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
}

}  // namespace

int OpenWriteTarget(const std::string& name, int flags, bool& made) {
    made = false;
    int fd = Sys().open(name.c_str(), flags & ~O_CREAT, 0);
    if (fd >= 0 || errno != ENOENT) return fd;
    fd = Sys().open(name.c_str(), flags | O_CREAT | O_EXCL, 0666);
    if (fd >= 0) {
        made = true;
        return fd;
    }
    // EEXIST: a link to a file that does not exist yet, which is made where
    // the link points (or a file that appeared in between).
    if (errno != EEXIST) return fd;
    return Sys().open(name.c_str(), flags | O_CREAT, 0666);
}

void RemoveIfStillEmpty(const std::string& name, dev_t dev, ino_t ino) {
    struct stat st {};
    if (::lstat(name.c_str(), &st) == 0 && st.st_dev == dev && st.st_ino == ino && st.st_size == 0)
        ::unlink(name.c_str());
}

std::string NameBeside(const std::string& target, std::string_view suffix) {
    const std::string folder = FolderPrefix(target);
    std::string base = BaseName(target);
    long limit = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    if (limit <= 0) limit = 255;
    const std::size_t room =
        static_cast<std::size_t>(limit) > suffix.size() + 2 ? static_cast<std::size_t>(limit) - suffix.size() - 1 : 1;
    if (base.size() > room) base.resize(room);
    return folder + "." + base + std::string(suffix);
}

SafeReplacement::~SafeReplacement() { Abandon(); }

int SafeReplacement::Fail(int err) {
    Abandon();
    return err;
}

int SafeReplacement::Start(const std::string& name, int target_fd, const struct stat& st, bool made, int spare_dir_fd) {
    Abandon();
    damaged_ = false;
    old_dev_ = st.st_dev;
    old_ino_ = st.st_ino;
    old_size_ = static_cast<std::uint64_t>(st.st_size);
    // A link keeps its link: the file it points to is replaced.
    std::string target = name;
    struct stat link {};
    if (::lstat(name.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        char* real = ::realpath(name.c_str(), nullptr);
        if (real == nullptr) {
            int err = errno;
            ::close(target_fd);
            return err;
        }
        target = real;
        std::free(real);
    }
    auto refuse = [&](int err) {
        ::close(target_fd);
        if (made) RemoveIfStillEmpty(target, st.st_dev, st.st_ino);
        return err;
    };
    std::string temp_name;
    int temp = MakeTempBeside(target, temp_name);
    const bool refused_beside = temp < 0 && (errno == EACCES || errno == EPERM || errno == EROFS);
    if (temp < 0 && !refused_beside) return refuse(errno);
    // Further names of the file would keep the old bytes if a new file took
    // this one's place: it is overwritten in place, from a complete copy.
    in_place_ = st.st_nlink > 1 || refused_beside;
    if (refused_beside) {
        temp_name.clear();
        // No name beside it: an unnamed file in the spare folder, else memory.
        if (spare_dir_fd != -1) temp = ::openat(spare_dir_fd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    }
    if (!in_place_) {
        // The new file gets the old one's permission bits, and its owner where
        // the system allows that (else it stays the run's own).
        if (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) {
            if (::fchown(temp, st.st_uid, st.st_gid) != 0) {}
        }
        if (::fchmod(temp, st.st_mode & 07777) != 0) {
            int err = errno;
            ::close(temp);
            ::unlink(temp_name.c_str());
            return refuse(err);
        }
    }
    struct stat temp_st {};
    if (temp >= 0 && ::fstat(temp, &temp_st) != 0) {
        int err = errno;
        ::close(temp);
        if (!temp_name.empty()) ::unlink(temp_name.c_str());
        return refuse(err);
    }
    if (in_place_) {
        target_fd_ = target_fd;
        new_dev_ = st.st_dev;
        new_ino_ = st.st_ino;
    } else {
        ::close(target_fd);
        new_dev_ = temp_st.st_dev;
        new_ino_ = temp_st.st_ino;
    }
    active_ = true;
    completed_ = false;
    target_made_ = made;
    target_ = std::move(target);
    temp_name_ = std::move(temp_name);
    // An ending signal from here on removes the temporary file first.
    signal_slot_ = temp_name_.empty() ? -1 : NameTempFile(temp_name_);
    temp_fd_ = temp;
    size_ = 0;
    sent_ = 0;
    memory_.clear();
    hash_ = Sha256Stream();
    hashing_ = true;
    scratch_ = false;
    return 0;
}

int SafeReplacement::Write(std::string_view bytes) {
    if (!active_) return EBADF;
    if (hashing_) hash_.Add(bytes);
    size_ += bytes.size();
    if (temp_fd_ < 0) {
        memory_.append(bytes);
        return 0;
    }
    if (int err = WriteBytes(temp_fd_, bytes)) return Fail(err);
    // A large file is sent to the disk as it grows, not all at Complete's
    // fsync: the writing out runs while the rest of the bytes are made. Its
    // failure is no failure: it only starts early what the fsync does anyway.
    if (!scratch_ && size_ - sent_ >= kSendEvery) {
        ::sync_file_range(temp_fd_, static_cast<off_t>(sent_), static_cast<off_t>(size_ - sent_),
                          SYNC_FILE_RANGE_WRITE);
        sent_ = size_;
    }
    return 0;
}

void SafeReplacement::NameOnlyAtCommit() {
    if (!active_ || !target_made_ || in_place_) return;
    RemoveIfStillEmpty(target_, old_dev_, old_ino_);
    target_made_ = false;
}

void SafeReplacement::StartWriteback() {
    if (active_ && temp_fd_ >= 0 && !scratch_) ::sync_file_range(temp_fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
}

int SafeReplacement::Complete() {
    if (!active_) return EBADF;
    if (completed_) return 0;
    if (temp_fd_ >= 0 && !scratch_)
        if (int err = Sync(temp_fd_)) return Fail(err);
    completed_ = true;
    return 0;
}

int SafeReplacement::ReadNew(std::uint64_t at, char* buf, std::size_t len) {
    if (temp_fd_ < 0) {
        std::copy_n(memory_.data() + at, len, buf);
        return 0;
    }
    std::size_t got = 0;
    while (got < len) {
        ssize_t n = ::pread(temp_fd_, buf + got, len - got, static_cast<off_t>(at + got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;
        got += static_cast<std::size_t>(n);
    }
    return 0;
}

// The new bytes over the old ones, in the same file. Nothing of the old file
// changes until its room is reserved within the size limit; only a failure of
// the copy itself (an I/O error) leaves it overwritten in part.
int SafeReplacement::CopyInPlace() {
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && size_ > limit.rlim_cur)
        return EFBIG;
    std::vector<char> buf(1 << 16);
    if (size_ > 0) {
        int err = 0;
        if (Sys().fallocate(target_fd_, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size_)) != 0) err = errno;
        if (err == EOPNOTSUPP || err == ENOSYS) {
            // No reservation on this file system: what lies past the old end is
            // written first, so the room is taken before any old byte changes
            // (and given back should that fail).
            err = 0;
            for (std::uint64_t at = old_size_; at < size_ && err == 0;) {
                std::size_t len = static_cast<std::size_t>(std::min<std::uint64_t>(buf.size(), size_ - at));
                err = ReadNew(at, buf.data(), len);
                if (err == 0) err = WriteAllAt(target_fd_, buf.data(), len, static_cast<off_t>(at));
                at += len;
            }
            if (err == 0 && size_ > old_size_) err = Sync(target_fd_);
            if (err != 0) {
                if (Sys().ftruncate(target_fd_, static_cast<off_t>(old_size_)) != 0) damaged_ = true;
                return err;
            }
        } else if (err != 0) {
            return err;
        }
    }
    int err = 0;
    for (std::uint64_t at = 0; at < size_ && err == 0;) {
        std::size_t len = static_cast<std::size_t>(std::min<std::uint64_t>(buf.size(), size_ - at));
        err = ReadNew(at, buf.data(), len);
        if (err == 0) err = WriteAllAt(target_fd_, buf.data(), len, static_cast<off_t>(at));
        at += len;
    }
    if (err == 0 && Sys().ftruncate(target_fd_, static_cast<off_t>(size_)) != 0) err = errno;
    if (err == 0) err = Sync(target_fd_);
    if (err != 0) damaged_ = true;
    return err;
}

void SyncFolderOf(const std::string& target) { SyncFolder(FolderOf(target)); }

int SafeReplacement::Commit(FolderSync folder) {
    if (!active_) return EBADF;
    if (int err = Complete()) return err;
    int err = 0;
    if (in_place_) {
        err = CopyInPlace();
    } else {
        if (Sys().rename(temp_name_.c_str(), target_.c_str()) != 0) err = errno;
        if (err == 0) {
            // Renamed: the temporary name is no more, and the lock goes with the descriptor.
            temp_name_.clear();
            ForgetTempFile(signal_slot_);
            signal_slot_ = -1;
            if (!scratch_ && folder == FolderSync::Now) SyncFolder(FolderOf(target_));
        }
    }
    if (err != 0) {
        const bool damaged = damaged_;
        Abandon();
        damaged_ = damaged;
        return err;
    }
    target_made_ = false;
    Abandon();  // what is left: the temporary name of a copy in place, the descriptors
    return 0;
}

void SafeReplacement::Abandon() {
    if (!active_) return;
    if (!temp_name_.empty()) ::unlink(temp_name_.c_str());
    ForgetTempFile(signal_slot_);
    signal_slot_ = -1;
    if (temp_fd_ >= 0) ::close(temp_fd_);
    if (target_fd_ >= 0) ::close(target_fd_);
    if (target_made_) RemoveIfStillEmpty(target_, old_dev_, old_ino_);
    temp_name_.clear();
    temp_fd_ = target_fd_ = -1;
    memory_.clear();
    target_made_ = false;
    active_ = false;
}

int OpenReplaceTarget(const std::string& name, ReplaceTarget& target) {
    if (name.empty()) return ENOENT;
    target = ReplaceTarget{};
    int fd = OpenWriteTarget(name, O_WRONLY | O_CLOEXEC, target.made);
    if (fd < 0) return errno;
    struct stat& st = target.st;
    int err = ::fstat(fd, &st) != 0 ? errno : 0;
    if (err == 0 && S_ISDIR(st.st_mode)) err = EISDIR;
    if (err == 0 && !target.made && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0) err = EACCES;
    if (err != 0) {
        ::close(fd);
        if (target.made) RemoveIfStillEmpty(name, st.st_dev, st.st_ino);
        return err;
    }
    target.fd = fd;
    return 0;
}

int ReplaceFile(const std::string& name, std::string_view bytes) {
    ReplaceTarget t;
    if (int err = OpenReplaceTarget(name, t)) return err;
    if (!S_ISREG(t.st.st_mode)) {
        // A device or a pipe is written as it is.
        int err = WriteBytes(t.fd, bytes);
        if (::close(t.fd) != 0 && err == 0 && errno != EINTR) err = errno;
        return err;
    }
    SafeReplacement r;
    if (int e = r.Start(name, t.fd, t.st, t.made, -1)) return e;
    if (int e = r.Write(bytes)) return e;
    return r.Commit();
}

}  // namespace peld
