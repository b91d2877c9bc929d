// The system calls through which the file units (channels, the safe
// replacement, the name lock) reach the disk, as one table. The program runs
// on the real calls; a test program puts a table of its own in their place to
// make the nth call of a kind fail (a full disk, an I/O error, a rename
// refused at the last moment) or kill the process there, so that every such
// path runs on every machine, root or not. Each call costs one indirect call.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace peld {

struct SystemCalls {
    int (*open)(const char* path, int flags, mode_t mode);
    int (*openat)(int dir_fd, const char* path, int flags, mode_t mode);
    int (*mkostemp)(char* name_template, int flags);
    ssize_t (*read)(int fd, void* buf, std::size_t size);
    ssize_t (*write)(int fd, const void* data, std::size_t size);
    ssize_t (*pwrite)(int fd, const void* data, std::size_t size, off_t at);
    int (*fsync)(int fd);
    int (*rename)(const char* from, const char* to);
    int (*fallocate)(int fd, int mode, off_t at, off_t size);
    int (*ftruncate)(int fd, off_t size);
    int (*flock)(int fd, int operation);
    int (*unlinkat)(int dir_fd, const char* path, int flags);
};

// The calls of the system itself.
const SystemCalls& RealSystemCalls() noexcept;

namespace system_calls_detail {
extern const SystemCalls* g_calls;
}  // namespace system_calls_detail

// The table in use.
inline const SystemCalls& Sys() noexcept { return *system_calls_detail::g_calls; }

// Puts `calls` in place of the table in use (which must stay alive while it
// is in use) and gives back the one it replaced. For test programs: the
// program itself never calls it.
const SystemCalls* UseSystemCalls(const SystemCalls* calls) noexcept;

}  // namespace peld
