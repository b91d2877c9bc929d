#include "console/file_channel.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/run_state.h"
#include "errors/failure.h"
#include "errors/system_errors.h"

namespace peld {

namespace {

[[noreturn]] void FailWithErrno(int err) { throw Failure{FileFailure(err)}; }

// Writes everything or reports the system error.
int WriteAll(int fd, const char* data, std::size_t size, std::size_t& written) {
    written = 0;
    while (written < size) {
        ssize_t n = ::write(fd, data + written, size - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return ENOSPC;
        written += static_cast<std::size_t>(n);
    }
    return 0;
}

// Where appending starts: the first Ctrl-Z among the last 128 bytes, else the end.
off_t AppendPosition(int fd, off_t size) {
    if (size <= 0) return 0;
    off_t from = size > 128 ? size - 128 : 0;
    char tail[128];
    ssize_t n = ::pread(fd, tail, static_cast<std::size_t>(size - from), from);
    if (n < 0) FailWithErrno(errno);
    const void* z = std::memchr(tail, 0x1A, static_cast<std::size_t>(n));
    if (!z) return size;
    return from + (static_cast<const char*>(z) - tail);
}

}  // namespace

FileChannel& Channel(RunState& state, int number) { return state.channels[static_cast<std::size_t>(number)]; }

void OpenChannel(RunState& state, int number, const std::string& name, ChannelMode mode) {
    if (name.empty()) throw Failure{52};
    FileChannel& ch = Channel(state, number);
    if (ch.mode != ChannelMode::Closed) throw Failure{55};

    int flags = O_CLOEXEC;
    switch (mode) {
        case ChannelMode::Read: flags |= O_RDONLY; break;
        case ChannelMode::Write: flags |= O_WRONLY | O_CREAT; break;
        // Read access too: appending first looks for a Ctrl-Z in the file's tail.
        case ChannelMode::Append: flags |= O_RDWR | O_CREAT; break;
        case ChannelMode::Closed: return;
    }
    // A file already open on another channel is refused before anything changes.
    struct stat st {};
    if (::stat(name.c_str(), &st) == 0) {
        for (int other = 1; other <= 3; ++other) {
            const FileChannel& o = Channel(state, other);
            if (other != number && o.mode != ChannelMode::Closed && o.dev == st.st_dev && o.ino == st.st_ino)
                throw Failure{55};
        }
        if (S_ISDIR(st.st_mode)) throw Failure{75};
    }
    int fd = ::open(name.c_str(), flags, 0666);
    if (fd < 0) FailWithErrno(errno);
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        FailWithErrno(err);
    }
    if (mode == ChannelMode::Write && S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0) {
        int err = errno;
        ::close(fd);
        FailWithErrno(err);
    }
    if (mode == ChannelMode::Append && S_ISREG(st.st_mode)) {
        off_t at = 0;
        try {
            at = AppendPosition(fd, st.st_size);
        } catch (...) {
            ::close(fd);
            throw;
        }
        // What stands after the Ctrl-Z was never part of the file's data: it is
        // cut off, so that no stale bytes reappear after the appended lines.
        if (at < st.st_size && ::ftruncate(fd, at) != 0) {
            int err = errno;
            ::close(fd);
            FailWithErrno(err);
        }
        if (::lseek(fd, at, SEEK_SET) < 0) {
            int err = errno;
            ::close(fd);
            FailWithErrno(err);
        }
    }
    ch.fd = fd;
    ch.mode = mode;
    ch.dev = st.st_dev;
    ch.ino = st.st_ino;
    ch.name = name;
    ch.column = 1;
    ch.in_pos = ch.in_len = 0;
    ch.ended = false;
    ch.out.clear();
    if (mode == ChannelMode::Read && ch.in.size() != kReadBufferSize) ch.in.resize(kReadBufferSize);
}

void FlushChannel(RunState&, FileChannel& ch) {
    if (ch.out.empty()) return;
    std::size_t written = 0;
    int err = WriteAll(ch.fd, ch.out.data(), ch.out.size(), written);
    ch.out.erase(0, written);
    if (err != 0) {
        ch.out.clear();
        FailWithErrno(err);
    }
}

void CloseChannel(RunState& state, int number) {
    FileChannel& ch = Channel(state, number);
    if (ch.mode == ChannelMode::Closed) return;
    int err = 0;
    try {
        FlushChannel(state, ch);
    } catch (const Failure&) {
        ::close(ch.fd);
        ch.fd = -1;
        ch.mode = ChannelMode::Closed;
        throw;
    }
    if (::close(ch.fd) != 0 && errno != EINTR) err = errno;
    ch.fd = -1;
    ch.mode = ChannelMode::Closed;
    if (err != 0) FailWithErrno(err);
}

void CloseAllChannels(RunState& state) {
    for (int n = 1; n <= 3; ++n) {
        try {
            CloseChannel(state, n);
        } catch (const Failure&) {
            // closing after a failure: what cannot be written is lost with it
        }
    }
}

bool FillReadBuffer(RunState&, FileChannel& ch) {
    if (ch.ended) return false;
    for (;;) {
        ssize_t n = ::read(ch.fd, ch.in.data(), ch.in.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            FailWithErrno(errno);
        }
        ch.in_pos = 0;
        ch.in_len = static_cast<std::size_t>(n);
        if (n == 0) {
            ch.ended = true;
            return false;
        }
        return true;
    }
}

int PeekByte(RunState& state, FileChannel& ch) {
    for (;;) {
        if (ch.in_pos >= ch.in_len && !FillReadBuffer(state, ch)) return -1;
        unsigned char c = static_cast<unsigned char>(ch.in[ch.in_pos]);
        if (c == 0) {
            ++ch.in_pos;
            continue;
        }
        if (c == 0x1A) {
            ch.ended = true;
            ch.in_pos = ch.in_len = 0;
            return -1;
        }
        return c;
    }
}

bool AtEnd(RunState& state, FileChannel& ch) { return PeekByte(state, ch) < 0; }

int NextByte(RunState& state, FileChannel& ch) {
    int c = PeekByte(state, ch);
    if (c >= 0) ++ch.in_pos;
    return c;
}

void WriteBytes(RunState& state, FileChannel& ch, std::string_view bytes) {
    ch.out.append(bytes);
    if (ch.out.size() >= kWriteBufferSize) FlushChannel(state, ch);
}

void CheckDerivedFileName(const std::string& name) {
    if (name.empty()) throw Failure{52};
    for (unsigned char c : name) {
        if (c < 32 || c == 127 || std::strchr("*?\"+,:;<=>[]|/\\", c) != nullptr) throw Failure{64};
    }
}

void DeleteFile(RunState& state, const std::string& name) {
    struct stat st {};
    if (::lstat(name.c_str(), &st) == 0) {
        for (int n = 1; n <= 3; ++n) {
            const FileChannel& o = Channel(state, n);
            if (o.mode != ChannelMode::Closed && o.dev == st.st_dev && o.ino == st.st_ino) throw Failure{55};
        }
        // A file without any write permission is read-only: it is kept, as the
        // read-only attribute keeps a file, even for a user who could unlink it.
        if (S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0) throw Failure{75};
    }
    if (::unlink(name.c_str()) != 0) {
        int err = errno;
        throw Failure{(err == EACCES || err == EPERM || err == EROFS) ? 75 : 53};
    }
}

}  // namespace peld
