#include "os/file_channel.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "errors/failure.h"
#include "errors/failure_numbers.h"
#include "os/gzip_stream.h"
#include "os/path_parts.h"
#include "os/system_calls.h"
#include "os/system_errors.h"
#include "os/write_all.h"

namespace peld {

namespace {

[[noreturn]] void FailWithErrno(int err) { throw SystemFailure(FileFailure(err), err); }
// The same, naming the file for messages off the screen.
[[noreturn]] void FailWithErrno(int err, const std::string& name) { throw SystemFailure(FileFailure(err), err, name); }

// Runs `work`; a failure it raises without naming a file names `name`.
template <typename Work>
void Naming(const std::string& name, Work&& work) {
    try {
        work();
    } catch (Failure& f) {
        if (f.subject.empty()) f.subject = name;
        throw;
    }
}

// Writes everything (os/write_all) or reports the system error; a write that
// takes nothing is a full disk.
int WriteChannelBytes(int fd, const char* data, std::size_t size, std::size_t& written) {
    int err = WriteFileAll(fd, data, size, written);
    return err == kWroteNothing ? ENOSPC : err;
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

bool IsOperatorFile(const FileChannels& files, FileId file) { return files.operator_files.count(file) > 0; }

namespace {

// How a name reaches the system: as the operator typed it, links followed, or
// as a temp log made from a callsign, which must be the file of that name.
enum class NameKind { Operator, TempLog };

AppendedFile* FindAppended(FileChannels& files, const std::string& name) {
    auto it = files.appended.find(name);
    return it == files.appended.end() ? nullptr : &it->second;
}

void NoteOperatorFile(FileChannels& files, FileId file) { files.operator_files.insert(file); }

void ForgetOperatorFile(FileChannels& files, FileId file) { files.operator_files.erase(file); }

// True when a folder that `name` passes through does not exist (or is no
// folder): a missing file there is 76, not 53.
bool FolderMissing(const std::string& name) {
    if (name.find('/') == std::string::npos) return false;
    const std::string folder = FolderOf(name);
    struct stat st {};
    return ::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode);
}

[[noreturn]] void FailOpen(int err, const std::string& name, NameKind kind) {
    // O_NOFOLLOW met a link where a temp log should be: nothing is written or
    // read through it.
    if (err == ELOOP && kind == NameKind::TempLog) throw Failure{kPathAccessError};
    throw SystemFailure(FileFailure(err, err == ENOENT && FolderMissing(name)), err);
}

// Drops a replacement that will not be finished: the new bytes go, the old
// file is left as it was (and a target the open made goes too).
void AbandonReplacement(FileChannel& ch) {
    if (ch.replacement) ch.replacement->Abandon();
    ch.replacement.reset();
    ch.fd = -1;
    ch.mode = ChannelMode::Closed;
    ch.out.clear();
}

// Opens `name`; see OpenChannel and OpenInTempLogFolder.
void Open(FileChannels& files, int number, const std::string& name, ChannelMode mode, NameKind kind) {
    if (name.empty()) throw Failure{kBadFileNumber};
    // The system would take the name only up to its NUL.
    if (name.find('\0') != std::string::npos) throw Failure{kBadFileName};
    FileChannel& ch = Channel(files, number);
    if (ch.mode != ChannelMode::Closed) throw Failure{kFileAlreadyOpen};

    // Never waiting in the open: a named pipe nobody writes to (or reads
    // from) would hold the run for ever. A descriptor that is no regular file
    // is made blocking again once it is known what it is.
    int flags = O_CLOEXEC | O_NONBLOCK;
    if (kind == NameKind::TempLog) flags |= O_NOFOLLOW;
    switch (mode) {
        case ChannelMode::Read: flags |= O_RDONLY; break;
        // The file itself is not changed here: its new content goes to a new
        // file beside it, which replaces it at the close.
        case ChannelMode::Write: flags |= O_WRONLY | O_CREAT; break;
        // Appending looks for a Ctrl-Z near the end first, so it reads too.
        case ChannelMode::Append: flags |= O_RDWR | O_CREAT | O_APPEND; break;
        case ChannelMode::Closed: return;
    }
    bool made = false;
    // Temp logs are made and read in the work folder; the operator's names
    // are taken as the system resolves them from the starting folder.
    const int dir = kind == NameKind::TempLog ? files.work_dir_fd : AT_FDCWD;
    int fd =
        mode == ChannelMode::Write ? OpenWriteTarget(name, flags, made) : Sys().openat(dir, name.c_str(), flags, 0666);
    bool can_read = mode != ChannelMode::Write;
    if (fd < 0 && errno == EACCES && mode == ChannelMode::Append) {
        // A file that may be written but not read: appended to at its end.
        fd = Sys().openat(dir, name.c_str(), (flags & ~O_RDWR) | O_WRONLY, 0666);
        can_read = false;
    }
    if (fd < 0) FailOpen(errno, name, kind);
    struct stat st {};
    // Refuses the opening: the descriptor is closed and a file it made removed.
    auto refuse = [&](int failure, int system_error = 0) {
        ::close(fd);
        if (made) RemoveIfStillEmpty(name, st.st_dev, st.st_ino);
        throw SystemFailure(failure, system_error);
    };
    if (::fstat(fd, &st) != 0) refuse(FileFailure(errno), errno);
    if (S_ISDIR(st.st_mode)) refuse(FileFailure(EISDIR), EISDIR);
    // What is read (a log, a report file) must be a file: a named pipe or a
    // device would wait for ever or never end, and it can be read only once.
    // A temp log must be one too, in every mode, as a link must not be one.
    if ((mode == ChannelMode::Read || kind == NameKind::TempLog) && !S_ISREG(st.st_mode)) refuse(kPathAccessError);
    // Reading and writing a regular file never wait whatever the flag says, so
    // only a device or a pipe (written in place) is made blocking again: a
    // temp log is opened for every block of lines appended to it, and two more
    // calls each time would cost a run a third more calls.
    if (!S_ISREG(st.st_mode)) {
        if (int fl = ::fcntl(fd, F_GETFL); fl == -1 || ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) == -1)
            refuse(FileFailure(errno), errno);
    }
    // No write permission bit at all: read-only for every user, as the erase
    // step has it too; root would be let through by the system.
    if (mode == ChannelMode::Write && !made && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0)
        refuse(kPathAccessError);
    // A file already open on another channel is refused.
    for (int other = 1; other <= 3; ++other) {
        const FileChannel& o = Channel(files, other);
        if (other != number && o.mode != ChannelMode::Closed && o.dev == st.st_dev && o.ino == st.st_ino)
            refuse(kFileAlreadyOpen);
    }

    ch.replacement.reset();
    if (mode == ChannelMode::Write && S_ISREG(st.st_mode)) {
        // A file in a folder where no new file may be made keeps its new bytes
        // in the work folder until they are complete.
        auto replacement = std::make_unique<SafeReplacement>();
        if (int err = replacement->Start(name, fd, st, made, files.work_dir_fd)) FailWithErrno(err);
        ch.replacement = std::move(replacement);
        fd = -1;  // the replacement holds the descriptors now
        // The replaced file may be one the run appended to, under this or any
        // other name: every append looks at its file afresh from here on.
        for (auto& [appended_name, known] : files.appended) known.size = -1;
    }
    off_t append_start = -1;
    AppendedFile* appended_file = nullptr;
    if (mode == ChannelMode::Append && S_ISREG(st.st_mode)) {
        off_t at = st.st_size;
        // One look-up per opening: the close updates the entry it finds or makes.
        appended_file = &files.appended.try_emplace(name, AppendedFile{st.st_dev, st.st_ino, -1}).first->second;
        const AppendedFile* known = can_read ? appended_file : nullptr;
        // The file the run last appended to under the name, as it left it:
        // its tail needs no look.
        const bool as_left = known != nullptr && known->size >= 0 && known->dev == st.st_dev &&
                             known->ino == st.st_ino && known->size == st.st_size;
        if (can_read && !as_left) {
            try {
                at = AppendPosition(fd, st.st_size);
            } catch (...) {
                ::close(fd);
                throw;
            }
        }
        // What stands after the Ctrl-Z was never part of the file's data: it is
        // cut off, so that no stale bytes reappear after the appended lines.
        if (at < st.st_size && Sys().ftruncate(fd, at) != 0) refuse(FileFailure(errno), errno);
        append_start = at;
    }
    if (mode == ChannelMode::Read && kind == NameKind::Operator) NoteOperatorFile(files, FileId{st.st_dev, st.st_ino});
    ch.fd = fd;
    ch.mode = mode;
    ch.append_start = append_start;
    ch.appended_file = appended_file;
    ch.appended = 0;
    ch.tail_clean = true;
    ch.dev = st.st_dev;
    ch.ino = st.st_ino;
    ch.name = name;
    ch.column = 1;
    ch.in_pos = ch.in_len = 0;
    ch.ended = false;
    ch.read_to_end = false;
    ch.digest = nullptr;
    ch.digested = 0;
    ch.out.clear();
    if (mode == ChannelMode::Read && ch.in.size() != kReadBufferSize) ch.in.resize(kReadBufferSize);
    ch.gzip.reset();
    if (mode == ChannelMode::Read && kind == NameKind::Operator && files.inflate_gzip && IsGzipName(name)) {
        ch.gzip = std::make_unique<GzipStream>();
        ch.packed.resize(kReadBufferSize);
    }
}

// Puts a finished replacement in place of the old file (or, for a channel
// whose writes are held, makes it complete and hands it to the hold).
void CommitReplacement(FileChannels& files, FileChannel& ch) {
    FlushChannel(ch);  // a failure there abandons the replacement
    SafeReplacement& r = *ch.replacement;
    if (ch.hold != nullptr) {
        if (int err = r.Complete()) {
            AbandonReplacement(ch);
            FailWithErrno(err);
        }
        NoteOperatorFile(files, FileId{r.NewDev(), r.NewIno()});
        ch.hold->held = std::move(ch.replacement);
        AbandonReplacement(ch);
        return;
    }
    if (int err = r.Commit()) {
        if (r.Damaged()) files.damaged = r.Target();
        AbandonReplacement(ch);
        FailWithErrno(err);
    }
    // The old file is gone, unless it was overwritten in place; the new one is
    // the operator's now.
    if (!r.InPlace()) ForgetOperatorFile(files, FileId{ch.dev, ch.ino});
    NoteOperatorFile(files, FileId{r.NewDev(), r.NewIno()});
    ch.dev = r.NewDev();
    ch.ino = r.NewIno();
    AbandonReplacement(ch);
}

}  // namespace

void OpenChannel(FileChannels& files, int number, const std::string& name, ChannelMode mode) {
    Naming(name, [&] { Open(files, number, name, mode, NameKind::Operator); });
}

void OpenInTempLogFolder(FileChannels& files, int number, const std::string& name, ChannelMode mode) {
    Naming(name, [&] {
        Open(files, number, name, mode, NameKind::TempLog);
        // A temp log is opened for every block of lines: its name is taken
        // into the set once, at its first append.
        AppendedFile* known = Channel(files, number).appended_file;
        if (mode == ChannelMode::Append && (known == nullptr || !known->temp_log)) {
            files.temp_logs.insert(name);
            if (known != nullptr) known->temp_log = true;
        }
    });
}

void WriteFileLine(FileChannel& ch, std::string_view text) {
    ch.out.append(text);
    ch.out.append("\r\n", 2);
    ch.column = 1;
    if (ch.out.size() >= kWriteBufferSize) FlushChannel(ch);
}

void FlushChannel(FileChannel& ch) {
    if (ch.out.empty()) return;
    if (ch.replacement) {
        int err = ch.replacement->Write(ch.out);
        ch.out.clear();
        if (err != 0) {
            // A replacement that cannot be written whole is dropped at once:
            // the old file stays and the space of the new one is given back.
            AbandonReplacement(ch);
            FailWithErrno(err, ch.name);
        }
        return;
    }
    std::size_t written = 0;
    int err = WriteChannelBytes(ch.fd, ch.out.data(), ch.out.size(), written);
    if (ch.append_start >= 0) {
        ch.appended += static_cast<off_t>(written);
        if (std::memchr(ch.out.data(), 0x1A, written) != nullptr) ch.tail_clean = false;
    }
    ch.out.erase(0, written);
    if (err != 0) {
        ch.out.clear();
        // A failed append takes back what it had written of its lines (cutting
        // back frees space, so it works on a full disk too).
        if (ch.append_start >= 0 && Sys().ftruncate(ch.fd, ch.append_start) == 0) ch.appended = 0;
        FailWithErrno(err, ch.name);
    }
}

namespace {
void CloseOpenChannel(FileChannels& files, FileChannel& ch);
}  // namespace

void CloseChannel(FileChannels& files, int number) {
    FileChannel& ch = Channel(files, number);
    if (ch.mode == ChannelMode::Closed) return;
    Naming(ch.name, [&] { CloseOpenChannel(files, ch); });
}

namespace {

void CloseOpenChannel(FileChannels& files, FileChannel& ch) {
    if (ch.replacement) {
        CommitReplacement(files, ch);
        return;
    }
    int err = 0;
    try {
        FlushChannel(ch);
    } catch (const Failure&) {
        ::close(ch.fd);
        ch.fd = -1;
        ch.mode = ChannelMode::Closed;
        // After a failed append the file is looked at afresh next time.
        if (AppendedFile* known = ch.appended_file ? ch.appended_file : FindAppended(files, ch.name)) known->size = -1;
        ch.appended_file = nullptr;
        throw;
    }
    if (::close(ch.fd) != 0 && errno != EINTR) err = errno;
    const ChannelMode mode = ch.mode;
    ch.fd = -1;
    ch.mode = ChannelMode::Closed;
    if (err != 0) FailWithErrno(err);
    if (mode == ChannelMode::Write) NoteOperatorFile(files, FileId{ch.dev, ch.ino});
    if (ch.append_start >= 0 && ch.appended_file != nullptr) {
        AppendedFile& known = *ch.appended_file;
        known.dev = ch.dev;
        known.ino = ch.ino;
        known.size = ch.tail_clean ? ch.append_start + ch.appended : -1;
    }
    ch.appended_file = nullptr;
}

}  // namespace

void CloseAllChannels(FileChannels& files) {
    for (int n = 1; n <= 3; ++n) {
        FileChannel& ch = Channel(files, n);
        // An unfinished replacement is never put in place of the old file.
        if (ch.mode != ChannelMode::Closed && ch.replacement) {
            AbandonReplacement(ch);
            continue;
        }
        try {
            CloseChannel(files, n);
        } catch (const Failure&) {
            // closing after a failure: what cannot be written is lost with it
        }
    }
}

namespace {

// The next piece of a compressed file's uncompressed bytes: its stored bytes
// read as they are wanted, each into the digest as it is read.
bool FillFromGzip(FileChannel& ch) {
    GzipStream& gz = *ch.gzip;
    ch.in_pos = ch.in_len = 0;
    for (;;) {
        if (gz.NeedsInput()) {
            ssize_t n = Sys().read(ch.fd, ch.packed.data(), ch.packed.size());
            if (n < 0) {
                if (errno == EINTR) continue;
                FailWithErrno(errno, ch.name);
            }
            if (n == 0) {
                if (!gz.EndedWhole()) throw Failure{kDeviceIoError, {}, ch.name};
                ch.ended = ch.read_to_end = true;
                return false;
            }
            const std::string_view packed(ch.packed.data(), static_cast<std::size_t>(n));
            if (ch.digest) {
                ch.digest->Add(packed);
                ch.digested += packed.size();
            }
            gz.Give(packed);
        }
        ch.in_len = gz.Take(ch.in.data(), ch.in.size());
        if (gz.Failed()) throw Failure{kDeviceIoError, {}, ch.name};
        if (ch.in_len > 0) return true;
    }
}

}  // namespace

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
    if (ch.gzip) return FillFromGzip(ch);
    for (;;) {
        ssize_t n = Sys().read(ch.fd, ch.in.data(), ch.in.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            FailWithErrno(errno, ch.name);
        }
        ch.in_pos = 0;
        ch.in_len = static_cast<std::size_t>(n);
        if (n == 0) {
            ch.ended = ch.read_to_end = true;
            return false;
        }
        if (ch.digest) {
            ch.digest->Add(std::string_view(ch.in.data(), ch.in_len));
            ch.digested += ch.in_len;
        }
        return true;
    }
}

void DigestRest(FileChannel& ch) {
    if (ch.fd < 0 || !ch.digest) return;
    // The reading got to the file's end: one more read would return 0 too.
    while (!ch.read_to_end) {
        ssize_t n = Sys().read(ch.fd, ch.in.data(), ch.in.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) FailWithErrno(errno, ch.name);
        if (n == 0) break;
        ch.digest->Add(std::string_view(ch.in.data(), static_cast<std::size_t>(n)));
        ch.digested += static_cast<std::uint64_t>(n);
    }
    ch.ended = true;
    ch.in_pos = ch.in_len = 0;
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

void RefillMemoryChannel(FileChannel& ch, std::string_view bytes, std::size_t chunk) {
    ch.mode = ChannelMode::Read;
    ch.memory.assign(bytes);
    ch.memory_pos = 0;
    ch.in.resize(chunk > 0 ? chunk : 1);
    ch.in_pos = ch.in_len = 0;
    ch.ended = ch.read_to_end = false;
}

void DeleteFile(FileChannels& files, const std::string& name) {
    const int at = files.work_dir_fd;
    struct stat st {};
    if (::fstatat(at, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        for (int n = 1; n <= 3; ++n) {
            const FileChannel& o = Channel(files, n);
            if (o.mode != ChannelMode::Closed && o.dev == st.st_dev && o.ino == st.st_ino)
                throw Failure{kFileAlreadyOpen, {}, name};
        }
        // A file without any write permission is read-only: it is kept, as the
        // read-only attribute keeps a file, even for a user who could unlink it.
        if (S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0) throw Failure{kPathAccessError, {}, name};
    }
    if (AppendedFile* known = FindAppended(files, name)) known->size = -1;
    if (Sys().unlinkat(at, name.c_str(), 0) != 0) {
        throw Failure{EraseFailure(errno), {}, name};
    }
}

}  // namespace peld
