/*
 * Computes SHA-256 with nettle over bytes in memory, over a stream of pieces and over files,
 * giving the digest raw or as hexadecimal text. Each way runs the same sequence of init, updates
 * and digest on a context. Both file functions share one bounded reading loop, and the hexadecimal
 * forms share one formatter.
 */
#include "os/sha256.h"

#include <fcntl.h>
#include <nettle/sha2.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <memory>

#include "os/file_bytes.h"

namespace peld {

Sha256Digest Sha256(std::string_view bytes) {
    sha256_ctx ctx;
    sha256_init(&ctx);
    sha256_update(&ctx, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
    Sha256Digest digest{};
    sha256_digest(&ctx, digest.size(), digest.data());
    return digest;
}

namespace {

std::string HexOf(const Sha256Digest& digest) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(64);
    for (unsigned char b : digest) {
        // High half first: byte 0xAF gives 175 >> 4 = 10, "a", then 175 & 15 = 15, "f".
        hex += kHex[b >> 4];
        hex += kHex[b & 15];
    }
    return hex;
}

}  // namespace

std::string Sha256Hex(std::string_view bytes) { return HexOf(Sha256(bytes)); }

struct Sha256Stream::State {
    sha256_ctx ctx;
};

Sha256Stream::Sha256Stream() : state_(std::make_unique<State>()) { sha256_init(&state_->ctx); }
// Defaulted here, where State is complete, since unique_ptr must know the type to delete it. A
// stream that was moved from holds no state: it may only be assigned to or destroyed.
Sha256Stream::~Sha256Stream() = default;
Sha256Stream::Sha256Stream(Sha256Stream&&) noexcept = default;
Sha256Stream& Sha256Stream::operator=(Sha256Stream&&) noexcept = default;

void Sha256Stream::Add(std::string_view bytes) {
    sha256_update(&state_->ctx, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
}

std::string Sha256Stream::Hex() const {
    sha256_ctx copy = state_->ctx;  // the digest resets its context
    Sha256Digest digest{};
    sha256_digest(&copy, digest.size(), digest.data());
    return HexOf(digest);
}

namespace {

// The digest of a file's first `limit` bytes (fewer when it is shorter), how
// many that were, and the file's size.
int DigestOfFile(const std::string& name, std::uint64_t limit, std::string& hex, std::uint64_t& digested,
                 std::uint64_t& file_size) {
    long long size = 0;
    int err = 0;
    int fd = OpenRegularFile(name, size, err);
    if (fd < 0) return err;
    file_size = static_cast<std::uint64_t>(size);
    sha256_ctx ctx;
    sha256_init(&ctx);
    digested = 0;
    constexpr std::size_t kPiece = 1 << 16;
    std::unique_ptr<char[]> buf(new char[kPiece]);
    while (digested < limit) {
        // Never reads past the limit: with a limit of 100000 the full reads ask for 65536, then
        // 34464 bytes.
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, limit - digested));
        ssize_t n = ::read(fd, buf.get(), want);
        // The handlers in os/signals.cpp are installed without restart, so a signal can cut a read
        // short; nothing was consumed, and it is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            err = errno;
            break;
        }
        if (n == 0) break;
        sha256_update(&ctx, static_cast<std::size_t>(n), reinterpret_cast<const std::uint8_t*>(buf.get()));
        digested += static_cast<std::uint64_t>(n);
    }
    ::close(fd);
    // After a failed read `hex` is untouched, but `digested` and `file_size` are already set.
    if (err != 0) return err;
    Sha256Digest digest{};
    sha256_digest(&ctx, digest.size(), digest.data());
    hex = HexOf(digest);
    return 0;
}

}  // namespace

int Sha256OfFile(const std::string& name, std::string& hex, std::uint64_t& size) {
    std::uint64_t file_size = 0;
    // With no real limit, reading goes on to the end of the file; `size` is the count of bytes
    // hashed, not the size found at opening.
    return DigestOfFile(name, std::numeric_limits<std::uint64_t>::max(), hex, size, file_size);
}

int Sha256OfFileHead(const std::string& name, std::uint64_t head, std::string& hex, std::uint64_t& digested,
                     std::uint64_t& file_size) {
    return DigestOfFile(name, head, hex, digested, file_size);
}

bool IsSha256Hex(std::string_view text) {
    if (text.size() != 64) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace peld
