// The three file channels and every call the program makes on disk files.
#pragma once

#include <fcntl.h>
#include <sys/types.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "os/gzip_stream.h"
#include "os/replace_file.h"

namespace peld {

enum class ChannelMode { Closed, Read, Write, Append };

// Channel 1 serves the passes and the report file in turn: the log, temp log
// or report file being read, and the report file being written; channel 2:
// the text report; channel 3: appending to temp logs.
inline constexpr int kMainChannel = 1;
inline constexpr int kTextReportChannel = 2;
inline constexpr int kTempLogChannel = 3;

// A file by its device and inode: the same file under every name it has.
struct FileId {
    dev_t dev = 0;
    ino_t ino = 0;
    auto operator<=>(const FileId&) const = default;
};

// Where the new bytes of a file written on a channel wait, complete and
// durable, instead of taking the old file's place at the close: for a writer
// that puts other files in place first and then commits them (or abandons
// them, and the old file stays). It must outlive the channel's use.
struct ReplacementHold {
    std::unique_ptr<SafeReplacement> held;
};

struct AppendedFile;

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
    bool read_to_end = false;  // a read of the file itself has returned 0: nothing is left to digest
    // Every byte read from the file goes to `digest` too, when it is set
    // after the opening: a log's SHA-256 taken by the reading that uses its
    // records, not by a reading of its own. `digested` counts them.
    Sha256Stream* digest = nullptr;
    std::uint64_t digested = 0;
    // A compressed log (FileChannels::inflate_gzip): the file's bytes are read
    // into `packed` and inflated into `in`; the digest takes them as stored.
    std::unique_ptr<GzipStream> gzip;
    std::vector<char> packed;

    // Writing: bytes not yet handed to the system.
    std::string out;
    // Appending to a regular file: where this opening's data began, so that a
    // write that fails can take back what it had put in (-1 otherwise), and
    // the memory of the file under its name (FileChannels::appended), which
    // the close brings up to date.
    off_t append_start = -1;
    AppendedFile* appended_file = nullptr;
    off_t appended = 0;      // bytes this opening has appended
    bool tail_clean = true;  // and none of them was a Ctrl-Z

    // Writing a regular file replaces it whole or not at all (see
    // os/replace_file.h): the bytes go to `replacement`, which takes the
    // file's place at the close. Null when the file is written as it is (a
    // device or a pipe).
    std::unique_ptr<SafeReplacement> replacement;
    // Set by the writer that holds what this channel writes (null: the close
    // puts it in place); kept from one opening to the next.
    ReplacementHold* hold = nullptr;

    // A channel over bytes in memory (MemoryChannel) has no descriptor: its
    // buffer is refilled from `memory`, `chunk` bytes at a time.
    std::string memory;
    std::size_t memory_pos = 0;
};

// A regular file the run appended to under a name, and its size when it was
// closed. When the next append under the name opens a file that is still this
// one at this size (one fstat of the opened file), its tail holds no Ctrl-Z
// (records never hold one) and needs no look; anything else, such as a file
// put in its place or bytes added by someone else, is looked at in full.
struct AppendedFile {
    dev_t dev;
    ino_t ino;
    off_t size;             // -1: the tail must be looked at again
    bool temp_log = false;  // appended to as a temp log (FileChannels::temp_logs holds the name)
};

// The channels of the run, the memory of the files it appended to, and the
// operator's files it read or wrote.
struct FileChannels {
    std::array<FileChannel, 4> channels;  // 1 to 3 are used
    // By file name; an entry is never removed, so a channel may keep a
    // pointer to it from its opening to its close.
    std::unordered_map<std::string, AppendedFile> appended;
    std::set<FileId> operator_files;  // read or written under names the operator gave
    std::set<std::string> temp_logs;  // the temp logs the run appended to, by name
    // The folder the temp logs are made, read and erased in: the current
    // folder, or a work folder whose descriptor must remain open while the
    // channels are in use.
    int work_dir_fd = AT_FDCWD;
    // The file whose overwriting in place failed part of the way (its old
    // bytes are no longer whole), for the message that tells it; else empty.
    std::string damaged;
    // A file whose name ends in ".gz", opened for reading under a name the
    // operator gave, is read as its uncompressed bytes: a rotated log that
    // logrotate compressed. The commands that take logs set it; the typed
    // program reads every file as it is.
    bool inflate_gzip = false;
};

inline constexpr std::size_t kReadBufferSize = 1 << 16;
inline constexpr std::size_t kWriteBufferSize = 1 << 16;

// Opens a name the operator gave (a log, a report file, the report file, a
// text report) on channel `number`, as the system resolves it, links included.
// An empty name fails with 52, a name holding a NUL byte with 64, a channel
// that is open or a file open on another channel with 55, a file without any
// write permission bit that is to be written with 75 (for root too), system
// errors by their failure numbers; all of them before anything is changed.
// A file opened for reading is one of the operator's files from then on.
// Writing a regular file replaces it only when the channel is closed, with a
// rename, so the old file stays whole until then.
// Append starts at the first Ctrl-Z among the file's last 128 bytes, or at its
// end.
void OpenChannel(FileChannels& files, int number, const std::string& name, ChannelMode mode);
// Opens a file of the folder of the temp logs (work_dir_fd) by a name made by
// the temp-log name rule (ingest/temp_log_names, whose OpenTempLog is the way
// in), for reading or appending: never through a symbolic link, and never
// anything but a regular file; both are refused with 75.
void OpenInTempLogFolder(FileChannels& files, int number, const std::string& name, ChannelMode mode);
// Writes what is buffered and closes; a replaced file takes its new content
// now. A failed write fails with its number and leaves the channel closed (and
// a file being replaced as it was).
void CloseChannel(FileChannels& files, int number);
// Closes channels 1 to 3 without failing, after a failure or a break: appended
// and in-place output is written if it can be; a file being replaced is left
// as it was, its new content dropped.
void CloseAllChannels(FileChannels& files);

// A file the run read as a log or a report file, or wrote as the report file
// or a text report: the erase step keeps it.
bool IsOperatorFile(const FileChannels& files, FileId file);

FileChannel& Channel(FileChannels& files, int number);

// Look-ahead end test: true when the next character would be the physical end
// or a Ctrl-Z. NUL bytes are dropped on the way.
bool AtEnd(FileChannel& ch);
// The next character (NULs dropped), or -1 at the end. Only after AtEnd is false.
int NextByte(FileChannel& ch);
// The next character without taking it, or -1 at the end.
int PeekByte(FileChannel& ch);
// Refills the read buffer; false at the physical end. Fails with the read's
// number; a compressed file that is no gzip, is damaged or is cut short fails
// with 57 at the point where that shows.
bool FillReadBuffer(FileChannel& ch);
// Reads the rest of the file for the channel's digest alone, past its first
// Ctrl-Z too, so that the digest is of the whole file. Fails with the read's
// number.
void DigestRest(FileChannel& ch);

// Buffered write; failures come when the buffer is handed to the system. When
// appending to a regular file fails, the file is cut back to the length it had
// before this opening, so no part of the lines (a broken last line) stays in it:
// the caller still holds them whole and writes them again later.
void WriteBytes(FileChannel& ch, std::string_view bytes);
void FlushChannel(FileChannel& ch);
// A record written as one line: the bytes unchanged, then CR LF.
void WriteFileLine(FileChannel& ch, std::string_view text);

// A channel that reads `bytes` held in memory as a channel opened for reading
// reads a file that holds them, the buffer refilled `chunk` bytes at a time
// (as the system hands a file over in pieces): the same NULs dropped, the same
// end at the first Ctrl-Z. It has no file behind it and is never opened or
// closed, so the readers can be tested and fuzzed over bytes alone.
FileChannel MemoryChannel(std::string_view bytes, std::size_t chunk = kReadBufferSize);
// The memory channel `ch` made over `bytes` afresh, as MemoryChannel makes
// one, in the room its buffers have: for a reader of one record at a time.
void RefillMemoryChannel(FileChannel& ch, std::string_view bytes, std::size_t chunk);

// Deletes a file; fails with the erase step's numbers (55 open, 75 refused, 53 others).
void DeleteFile(FileChannels& files, const std::string& name);

}  // namespace peld
