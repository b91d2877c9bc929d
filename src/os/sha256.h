// SHA-256 of a file's bytes: the identity by which a history recognises a log
// or report file that is counted twice, whatever its name.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace peld {

using Sha256Digest = std::array<unsigned char, 32>;

Sha256Digest Sha256(std::string_view bytes);

// The SHA-256 of bytes handed over a piece at a time, as they are written.
class Sha256Stream {
public:
    Sha256Stream();
    ~Sha256Stream();
    Sha256Stream(Sha256Stream&&) noexcept;
    Sha256Stream& operator=(Sha256Stream&&) noexcept;
    void Add(std::string_view bytes);
    // The digest of everything added, as 64 lower-case hexadecimal digits.
    std::string Hex() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The digest as 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view bytes);

// True for exactly 64 lower-case hexadecimal digits.
bool IsSha256Hex(std::string_view text);

// The SHA-256 of a whole file, read a piece at a time so that a large log is
// never held in memory, and its size. Returns 0, or the errno of the call that
// failed (EISDIR for a folder), or kNotRegularFile (os/file_bytes) for a
// named pipe or a device, which is never waited for.
int Sha256OfFile(const std::string& name, std::string& hex, std::uint64_t& size);
// The same of its first `head` bytes: `digested` says how many there were
// (fewer when the file is shorter), `file_size` how long the file is.
int Sha256OfFileHead(const std::string& name, std::uint64_t head, std::string& hex, std::uint64_t& digested,
                     std::uint64_t& file_size);

}  // namespace peld
