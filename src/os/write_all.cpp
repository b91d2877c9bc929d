/*
 * One loop, given the write call as a parameter, serves the public functions here: WriteAll passes
 * ::write itself, so it never goes through the table that WriteFileAll reads.
 */
#include "os/write_all.h"

#include <unistd.h>

#include <cerrno>

#include "os/system_calls.h"

namespace peld {

namespace {

using WriteCall = ssize_t (*)(int, const void*, std::size_t);

int WriteLoop(WriteCall write, int fd, const char* data, std::size_t size, std::size_t& written,
              bool (*stop)()) noexcept {
    written = 0;
    while (written < size) {
        ssize_t n = write(fd, data + written, size - written);
        if (n < 0) {
            if (errno != EINTR) return errno;
            // Asked only after an interrupted call; bytes counted by earlier rounds stay in
            // written.
            if (stop != nullptr && stop()) return EINTR;
            continue;
        }
        if (n == 0) return kWroteNothing;
        // A short write moves the start on: when 3 of 10 bytes went, the next call offers 7 from
        // data + 3.
        written += static_cast<std::size_t>(n);
    }
    return 0;
}

}  // namespace

int WriteAll(int fd, const char* data, std::size_t size, std::size_t& written, bool (*stop)()) noexcept {
    return WriteLoop(::write, fd, data, size, written, stop);
}

int WriteFileAll(int fd, const char* data, std::size_t size, std::size_t& written) noexcept {
    return WriteLoop(Sys().write, fd, data, size, written, nullptr);
}

int WriteAll(int fd, std::string_view bytes) noexcept {
    std::size_t written = 0;
    return WriteAll(fd, bytes.data(), bytes.size(), written);
}

}  // namespace peld
