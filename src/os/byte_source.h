// The bytes of a channel opened for reading, as the record readers take them:
// a piece at a time, without reaching into the channel's buffer. FileChannel
// and MemoryChannel both serve them; the functions are inline, as the log
// record reader runs through them for every byte of a log.
#pragma once

#include <cstddef>
#include <string_view>

#include "os/file_channel.h"

namespace peld {

// The bytes read and not yet taken, exactly as the file holds them (NULs and
// Ctrl-Z included); empty when the next piece must be read.
inline std::string_view Available(const FileChannel& ch) {
    return std::string_view(ch.in.data() + ch.in_pos, ch.in_len - ch.in_pos);
}

// Takes the first `n` bytes of Available().
inline void Consume(FileChannel& ch, std::size_t n) { ch.in_pos += n; }

// Reads the next piece once Available() is empty; false at the physical end
// (or after EndHere). Fails with the read's failure number, naming the file.
inline bool Refill(FileChannel& ch) { return FillReadBuffer(ch); }

// The file ends here (its first Ctrl-Z): nothing more of it is read.
inline void EndHere(FileChannel& ch) {
    ch.ended = true;
    ch.in_pos = ch.in_len = 0;
}

}  // namespace peld
