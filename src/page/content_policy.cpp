/*
 * Builds the policy text by hashing each inline text and encoding the 32 raw digest bytes, not
 * their hexadecimal form, in Base64. The texts must match what stands between the page's tags byte
 * for byte, or the browser refuses them.
 */
#include "page/content_policy.h"

#include "os/sha256.h"

namespace peld {

std::string Base64(std::string_view bytes) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    // Without the unsigned char step, a byte from 0x80 up could turn negative and spoil its
    // neighbours' bits.
    auto byte = [&](std::size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[k])); };
    for (; i + 3 <= bytes.size(); i += 3) {
        unsigned v = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
        for (int s = 18; s >= 0; s -= 6) out += kAlphabet[(v >> s) & 63];
    }
    std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One byte left over gives two letters and "==" ("M" becomes "TQ=="), two give three
        // letters and "=".
        unsigned v = byte(i) << 16 | (rest == 2 ? byte(i + 1) << 8 : 0u);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string InlineHashSource(std::string_view text) {
    Sha256Digest d = Sha256(text);
    return "'sha256-" + Base64(std::string_view(reinterpret_cast<const char*>(d.data()), d.size())) + "'";
}

std::string ContentPolicy(std::string_view style, std::string_view script) {
    return "default-src 'none'; style-src " + InlineHashSource(style) + "; script-src " + InlineHashSource(script) +
           "; img-src 'none'; base-uri 'none'; form-action 'none'";
}

}  // namespace peld
