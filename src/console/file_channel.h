// The three file channels and every call the program makes on disk files.
#pragma once

#include <sys/types.h>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace peld {

enum class ChannelMode { Closed, Read, Write, Append };

// Channel 1: the log, temp log or report being read, and the report file being
// written; channel 2: the text report; channel 3: appending to temp logs.
inline constexpr int kReadChannel = 1;
inline constexpr int kTextReportChannel = 2;
inline constexpr int kTempLogChannel = 3;

struct FileChannel {
    int fd = -1;
    ChannelMode mode = ChannelMode::Closed;
    dev_t dev = 0;
    ino_t ino = 0;
    std::string name;
    int column = 1;  // output column, for the output sink

    // Reading: a large buffer over the file; `ended` once the physical end or
    // the first Ctrl-Z has been met.
    std::vector<char> in;
    std::size_t in_pos = 0;
    std::size_t in_len = 0;
    bool ended = false;

    // Writing: bytes not yet handed to the system.
    std::string out;
    // Appending to a regular file: where this opening's data began, so that a
    // write that fails can take back what it had put in (-1 otherwise).
    off_t append_start = -1;
    off_t appended = 0;       // bytes this opening has appended
    bool tail_clean = true;   // and none of them was a Ctrl-Z

    // A channel over bytes in memory (MemoryChannel) has no descriptor: its
    // buffer is refilled from `memory`, `chunk` bytes at a time.
    std::string memory;
    std::size_t memory_pos = 0;
};

// A regular file the run appended to under a name, and its size when it was
// closed. The folder is the program's own while it runs: the next append under
// the same name goes to the same file, whose tail holds no Ctrl-Z (records
// never hold one), so it needs neither a look at the file nor at its tail.
struct AppendedFile {
    dev_t dev;
    ino_t ino;
    off_t size;  // -1: the tail must be looked at again
};

// The channels of the run and the memory of the files it appended to.
struct FileChannels {
    std::array<FileChannel, 4> channels;  // 1 to 3 are used
    std::unordered_map<std::string, AppendedFile> appended;  // by file name
};

inline constexpr std::size_t kReadBufferSize = 1 << 16;
inline constexpr std::size_t kWriteBufferSize = 1 << 16;

// Opens `name` on channel `number`. An empty name fails with 52, a channel that
// is open or a file open on another channel with 55, system errors by their
// failure numbers. Append starts at the first Ctrl-Z among the file's last 128
// bytes, or at its end.
void OpenChannel(FileChannels& files, int number, const std::string& name, ChannelMode mode);
// Writes what is buffered and closes; a failed write fails with its number and
// leaves the channel closed.
void CloseChannel(FileChannels& files, int number);
// Closes channels 1 to 3 without failing; buffered output is written if it can be.
void CloseAllChannels(FileChannels& files);

FileChannel& Channel(FileChannels& files, int number);

// Look-ahead end test: true when the next character would be the physical end
// or a Ctrl-Z. NUL bytes are dropped on the way.
bool AtEnd(FileChannel& ch);
// The next character (NULs dropped), or -1 at the end. Only after AtEnd is false.
int NextByte(FileChannel& ch);
// The next character without taking it, or -1 at the end.
int PeekByte(FileChannel& ch);
// Refills the read buffer; false at the physical end. Fails with the read's number.
bool FillReadBuffer(FileChannel& ch);

// Buffered write; failures come when the buffer is handed to the system. When
// appending to a regular file fails, the file is cut back to the length it had
// before this opening, so no part of the lines (a broken last line) stays in it:
// the caller still holds them whole and writes them again later.
void WriteBytes(FileChannel& ch, std::string_view bytes);
void FlushChannel(FileChannel& ch);

// A channel that reads `bytes` held in memory as a channel opened for reading
// reads a file that holds them, the buffer refilled `chunk` bytes at a time
// (as the system hands a file over in pieces): the same NULs dropped, the same
// end at the first Ctrl-Z. It has no file behind it and is never opened or
// closed, so the readers can be tested and fuzzed over bytes alone.
FileChannel MemoryChannel(std::string_view bytes, std::size_t chunk = kReadBufferSize);

// A file name made from a callsign: refused with 64 when it holds a control
// character, a wildcard, one of " + , : ; < = > [ ] | or a slash or backslash;
// 52 when it is empty.
void CheckDerivedFileName(const std::string& name);

// Deletes a file; fails with the erase step's numbers (55 open, 75 refused, 53 others).
void DeleteFile(FileChannels& files, const std::string& name);

}  // namespace peld
