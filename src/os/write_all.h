// Writing a whole buffer to a descriptor, the one loop every writer uses: the
// files, the screen, the progress line, the printer and the signal handlers
// that put the terminal back.
#pragma once

#include <cstddef>
#include <string_view>

namespace peld {

// Not an errno: a write that returned 0, which each writer names its own way
// (a full disk for a file, a printer that is not ready).
inline constexpr int kWroteNothing = -1;

// Writes `size` bytes, going on after a write that a signal cut short (EINTR)
// unless `stop` says to stop then. Returns 0 when all went, else the errno of
// the failed write (EINTR when `stop` stopped it) or kWroteNothing for a write
// that took nothing; `written` tells how many bytes went either way.
// Async-signal-safe: a signal handler may call it (with `stop` null or itself
// async-signal-safe).
int WriteAll(int fd, const char* data, std::size_t size, std::size_t& written, bool (*stop)() = nullptr) noexcept;

// The same for callers that only need to know whether it all went.
int WriteAll(int fd, std::string_view bytes) noexcept;

// The bytes of a file, written through the table of system calls
// (os/system_calls) so that a test program may fail them; otherwise as
// WriteAll. Not for signal handlers.
int WriteFileAll(int fd, const char* data, std::size_t size, std::size_t& written) noexcept;

}  // namespace peld
