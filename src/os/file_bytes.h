// A whole file's bytes, read at once (a history), and the errors of reading
// files whole or as a stream (os/sha256).
#pragma once

#include <cstddef>
#include <string>

namespace peld {

struct FileRead {
    std::string bytes;
    int error = 0;  // errno of the failed call, or kNotRegularFile; 0 when the bytes are all there
};

// Not an errno: the name is a named pipe, a device or a socket. Such a file
// could make the reading wait for ever or never end, and it gives its bytes
// once: only regular files are read.
inline constexpr int kNotRegularFile = -1;

// The words for a FileRead error, as strerror gives them for an errno.
std::string ReadErrorText(int error);

// Reads a regular file of at most `max_size` bytes. The open never waits. A
// folder is EISDIR, a missing file ENOENT, a larger file EFBIG (nothing of it
// is read), anything but a file kNotRegularFile.
FileRead ReadWholeFile(const std::string& name, std::size_t max_size);

// Opens a regular file for reading without waiting in the open (a named pipe
// nobody writes to). Returns the descriptor, made blocking, and its size, or
// -1 with `error` as ReadWholeFile has it.
int OpenRegularFile(const std::string& name, long long& size, int& error);

}  // namespace peld
