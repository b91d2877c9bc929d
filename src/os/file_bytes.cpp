#include "os/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace peld {

FileRead ReadWholeFile(const std::string& name) {
    FileRead r;
    int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        r.error = errno;
        return r;
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0) {
        r.error = errno;
    } else if (S_ISDIR(st.st_mode)) {
        r.error = EISDIR;
    } else {
        if (S_ISREG(st.st_mode) && st.st_size > 0) r.bytes.reserve(static_cast<std::size_t>(st.st_size));
        char buf[1 << 16];
        for (;;) {
            ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                r.error = errno;
                break;
            }
            if (n == 0) break;
            r.bytes.append(buf, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    if (r.error != 0) r.bytes.clear();
    return r;
}

}  // namespace peld
