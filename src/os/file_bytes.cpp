#include "os/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace peld {

std::string ReadErrorText(int error) {
    if (error == kNotRegularFile) return "not a regular file (a named pipe or a device)";
    return std::strerror(error);
}

int OpenRegularFile(const std::string& name, long long& size, int& error) {
    error = 0;
    int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        error = errno;
    else if (S_ISDIR(st.st_mode))
        error = EISDIR;
    else if (!S_ISREG(st.st_mode))
        error = kNotRegularFile;
    // Opened without waiting, so that a named pipe is refused rather than
    // waited on; a regular file is read the same whatever the flag says, so it
    // is left set (two calls fewer for each of thousands of histories).
    if (error != 0) {
        ::close(fd);
        return -1;
    }
    size = static_cast<long long>(st.st_size);
    return fd;
}

FileRead ReadWholeFile(const std::string& name, std::size_t max_size) {
    FileRead r;
    long long size = 0;
    int fd = OpenRegularFile(name, size, r.error);
    if (fd < 0) return r;
    if (size > 0 && static_cast<unsigned long long>(size) > max_size) {
        ::close(fd);
        r.error = EFBIG;
        return r;
    }
    if (size > 0) r.bytes.reserve(static_cast<std::size_t>(size));
    char buf[1 << 16];
    // The size only guides the reservation: a file that reports 0, as many under /proc do, is
    // still read to its end.
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            r.error = errno;
            break;
        }
        if (n == 0) break;
        // A file that grows while it is read is held to the bound too.
        if (r.bytes.size() + static_cast<std::size_t>(n) > max_size) {
            r.error = EFBIG;
            break;
        }
        r.bytes.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // A failure midway leaves no partial bytes for a caller to mistake for the file.
    if (r.error != 0) r.bytes.clear();
    return r;
}

}  // namespace peld
