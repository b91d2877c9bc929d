#include "console/file_channel.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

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

FileChannel& Channel(FileChannels& files, int number) { return files.channels[static_cast<std::size_t>(number)]; }

namespace {

AppendedFile* FindAppended(FileChannels& files, const std::string& name) {
    auto it = files.appended.find(name);
    return it == files.appended.end() ? nullptr : &it->second;
}

// Closes the descriptor of an opening that cannot go on, and fails.
[[noreturn]] void AbandonOpen(int fd, int failure) {
    ::close(fd);
    throw Failure{failure};
}

}  // namespace

void OpenChannel(FileChannels& files, int number, const std::string& name, ChannelMode mode) {
    if (name.empty()) throw Failure{52};
    FileChannel& ch = Channel(files, number);
    if (ch.mode != ChannelMode::Closed) throw Failure{55};

    int flags = O_CLOEXEC;
    switch (mode) {
        case ChannelMode::Read: flags |= O_RDONLY; break;
        // Replacing happens after the checks below, so a refused open changes nothing.
        case ChannelMode::Write: flags |= O_WRONLY | O_CREAT; break;
        // Appending looks for a Ctrl-Z near the end first, so it reads too.
        case ChannelMode::Append: flags |= O_RDWR | O_CREAT | O_APPEND; break;
        case ChannelMode::Closed: return;
    }
    int fd = ::open(name.c_str(), flags, 0666);
    bool can_read = mode != ChannelMode::Write;
    if (fd < 0 && errno == EACCES && mode == ChannelMode::Append) {
        // A file that may be written but not read: appended to at its end.
        fd = ::open(name.c_str(), (flags & ~O_RDWR) | O_WRONLY, 0666);
        can_read = false;
    }
    if (fd < 0) FailWithErrno(errno);
    struct stat st {};
    const AppendedFile* known = mode == ChannelMode::Append && can_read ? FindAppended(files, name) : nullptr;
    if (known != nullptr && known->size >= 0) {
        // The file this run last appended to under the name, as it left it.
        st.st_dev = known->dev;
        st.st_ino = known->ino;
        st.st_size = known->size;
        st.st_mode = S_IFREG;
    } else {
        if (::fstat(fd, &st) != 0) AbandonOpen(fd, FileFailure(errno));
        if (S_ISDIR(st.st_mode)) AbandonOpen(fd, FileFailure(EISDIR));
        known = nullptr;
    }
    // A file already open on another channel is refused.
    for (int other = 1; other <= 3; ++other) {
        const FileChannel& o = Channel(files, other);
        if (other != number && o.mode != ChannelMode::Closed && o.dev == st.st_dev && o.ino == st.st_ino)
            AbandonOpen(fd, 55);
    }
    if (mode == ChannelMode::Write && S_ISREG(st.st_mode)) {
        if (::ftruncate(fd, 0) != 0) AbandonOpen(fd, FileFailure(errno));
        // The replaced file may be one the run appended to, under this or any
        // other name: every append looks at its file afresh from here on.
        files.appended.clear();
    }
    off_t append_start = -1;
    if (mode == ChannelMode::Append && S_ISREG(st.st_mode)) {
        off_t at = st.st_size;
        if (can_read && known == nullptr) {
            try {
                at = AppendPosition(fd, st.st_size);
            } catch (...) {
                ::close(fd);
                throw;
            }
        }
        // What stands after the Ctrl-Z was never part of the file's data: it is
        // cut off, so that no stale bytes reappear after the appended lines.
        if (at < st.st_size && ::ftruncate(fd, at) != 0) AbandonOpen(fd, FileFailure(errno));
        append_start = at;
    }
    ch.fd = fd;
    ch.mode = mode;
    ch.append_start = append_start;
    ch.appended = 0;
    ch.tail_clean = true;
    ch.dev = st.st_dev;
    ch.ino = st.st_ino;
    ch.name = name;
    ch.column = 1;
    ch.in_pos = ch.in_len = 0;
    ch.ended = false;
    ch.out.clear();
    if (mode == ChannelMode::Read && ch.in.size() != kReadBufferSize) ch.in.resize(kReadBufferSize);
}

void FlushChannel(FileChannel& ch) {
    if (ch.out.empty()) return;
    std::size_t written = 0;
    int err = WriteAll(ch.fd, ch.out.data(), ch.out.size(), written);
    if (ch.append_start >= 0) {
        ch.appended += static_cast<off_t>(written);
        if (std::memchr(ch.out.data(), 0x1A, written) != nullptr) ch.tail_clean = false;
    }
    ch.out.erase(0, written);
    if (err != 0) {
        ch.out.clear();
        // A failed append takes back what it had written of its lines (cutting
        // back frees space, so it works on a full disk too).
        if (ch.append_start >= 0 && ::ftruncate(ch.fd, ch.append_start) == 0) ch.appended = 0;
        FailWithErrno(err);
    }
}

void CloseChannel(FileChannels& files, int number) {
    FileChannel& ch = Channel(files, number);
    if (ch.mode == ChannelMode::Closed) return;
    int err = 0;
    try {
        FlushChannel(ch);
    } catch (const Failure&) {
        ::close(ch.fd);
        ch.fd = -1;
        ch.mode = ChannelMode::Closed;
        // After a failed append the file is looked at afresh next time.
        if (AppendedFile* known = FindAppended(files, ch.name)) known->size = -1;
        throw;
    }
    if (::close(ch.fd) != 0 && errno != EINTR) err = errno;
    ch.fd = -1;
    ch.mode = ChannelMode::Closed;
    if (err != 0) FailWithErrno(err);
    if (ch.append_start >= 0) {
        off_t size = ch.tail_clean ? ch.append_start + ch.appended : -1;
        files.appended.insert_or_assign(ch.name, AppendedFile{ch.dev, ch.ino, size});
    }
}

void CloseAllChannels(FileChannels& files) {
    for (int n = 1; n <= 3; ++n) {
        try {
            CloseChannel(files, n);
        } catch (const Failure&) {
            // closing after a failure: what cannot be written is lost with it
        }
    }
}

bool FillReadBuffer(FileChannel& ch) {
    if (ch.ended) return false;
    if (ch.fd < 0) {
        // A channel over bytes in memory: the next piece of them.
        std::size_t n = std::min(ch.in.size(), ch.memory.size() - ch.memory_pos);
        if (n > 0) std::memcpy(ch.in.data(), ch.memory.data() + ch.memory_pos, n);
        ch.memory_pos += n;
        ch.in_pos = 0;
        ch.in_len = n;
        if (n == 0) ch.ended = true;
        return n > 0;
    }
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

int PeekByte(FileChannel& ch) {
    for (;;) {
        if (ch.in_pos >= ch.in_len && !FillReadBuffer(ch)) return -1;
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

bool AtEnd(FileChannel& ch) { return PeekByte(ch) < 0; }

int NextByte(FileChannel& ch) {
    int c = PeekByte(ch);
    if (c >= 0) ++ch.in_pos;
    return c;
}

void WriteBytes(FileChannel& ch, std::string_view bytes) {
    ch.out.append(bytes);
    if (ch.out.size() >= kWriteBufferSize) FlushChannel(ch);
}

FileChannel MemoryChannel(std::string_view bytes, std::size_t chunk) {
    FileChannel ch;
    ch.mode = ChannelMode::Read;
    ch.memory.assign(bytes);
    ch.in.resize(chunk > 0 ? chunk : 1);
    return ch;
}

void CheckDerivedFileName(const std::string& name) {
    if (name.empty()) throw Failure{52};
    for (unsigned char c : name) {
        if (c < 32 || c == 127 || std::strchr("*?\"+,:;<=>[]|/\\", c) != nullptr) throw Failure{64};
    }
}

void DeleteFile(FileChannels& files, const std::string& name) {
    struct stat st {};
    if (::lstat(name.c_str(), &st) == 0) {
        for (int n = 1; n <= 3; ++n) {
            const FileChannel& o = Channel(files, n);
            if (o.mode != ChannelMode::Closed && o.dev == st.st_dev && o.ino == st.st_ino) throw Failure{55};
        }
        // A file without any write permission is read-only: it is kept, as the
        // read-only attribute keeps a file, even for a user who could unlink it.
        if (S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0) throw Failure{75};
    }
    if (AppendedFile* known = FindAppended(files, name)) known->size = -1;
    if (::unlink(name.c_str()) != 0) {
        throw Failure{EraseFailure(errno)};
    }
}

}  // namespace peld
