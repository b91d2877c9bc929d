/*
 * Computes SHA-256 through libcrypto, in one call for bytes in memory and in 64 KiB pieces for a
 * file, and writes digests as 64 lowercase hexadecimal digits. File errors come back as errno
 * values, while a digest that cannot be set up or finished throws std::bad_alloc. IsSha256Hex
 * accepts just the form that HexOf writes.
 */
#include "history/sha256.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include <new>

namespace peld {

// libcrypto's one-shot digest. It fails only when it cannot allocate its
// context, which is the same condition as any other allocation failing.
Sha256Digest Sha256(std::string_view bytes) {
    Sha256Digest digest{};
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1 ||
        length != digest.size())
        throw std::bad_alloc();
    return digest;
}

namespace {

std::string HexOf(const Sha256Digest& digest) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(64);
    // High half first: the byte 0xA7 becomes "a7".
    for (unsigned char b : digest) {
        hex += kHex[b >> 4];
        hex += kHex[b & 15];
    }
    return hex;
}

}  // namespace

std::string Sha256Hex(std::string_view bytes) { return HexOf(Sha256(bytes)); }

// Returns 0 on success or an errno value; hex is set only on success, whereas size may hold a
// partial count after a failed read.
int Sha256OfFile(const std::string& name, std::string& hex, std::uint64_t& size) {
    int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    struct stat st {};
    // Opening a folder read-only succeeds, so it is turned away here with EISDIR before any read.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        return err;
    }
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) {
        ::close(fd);
        throw std::bad_alloc();
    }
    size = 0;
    int err = 0;
    std::unique_ptr<char[]> buf(new char[1 << 16]);
    for (;;) {
        ssize_t n = ::read(fd, buf.get(), 1 << 16);
        // A signal arrived before any byte was read; the read is simply repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            err = errno;
            break;
        }
        if (n == 0) break;
        EVP_DigestUpdate(ctx.get(), buf.get(), static_cast<std::size_t>(n));
        // Counted from the bytes hashed, not taken from st_size, so size and digest describe the
        // same bytes even if the file grows meanwhile.
        size += static_cast<std::uint64_t>(n);
    }
    ::close(fd);
    if (err != 0) return err;
    Sha256Digest digest{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(ctx.get(), digest.data(), &length) != 1 || length != digest.size()) throw std::bad_alloc();
    hex = HexOf(digest);
    return 0;
}

bool IsSha256Hex(std::string_view text) {
    if (text.size() != 64) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace peld
