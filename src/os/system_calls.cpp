/*
 * Holds the table of real system calls and the pointer to the table in use, which starts at the
 * real one.
 */
#include "os/system_calls.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

namespace peld {

namespace {

// open and openat are variadic in C, so wrappers with a fixed mode give them the table's pointer
// types.
int Open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
int Openat(int dir_fd, const char* path, int flags, mode_t mode) { return ::openat(dir_fd, path, flags, mode); }

// Filled by position: the order must match the fields of SystemCalls.
constexpr SystemCalls kReal = {Open,    Openat,   ::mkostemp,  ::read,      ::write, ::pwrite,
                               ::fsync, ::rename, ::fallocate, ::ftruncate, ::flock, ::unlinkat};

}  // namespace

const SystemCalls* system_calls_detail::g_calls = &kReal;

const SystemCalls& RealSystemCalls() noexcept { return kReal; }

const SystemCalls* UseSystemCalls(const SystemCalls* calls) noexcept {
    const SystemCalls* before = system_calls_detail::g_calls;
    system_calls_detail::g_calls = calls;
    return before;
}

}  // namespace peld
