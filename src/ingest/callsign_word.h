#pragma once
// A short callsign as one machine word, for the tables that are looked up at
// almost every record: two words compare at once where two strings take a
// call each, and a word hashes without reading memory.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace peld {

// The longest callsign that CallsignWord holds; a longer one is kept as text.
inline constexpr std::size_t kWordCallsign = 7;

// The characters in the low bytes, the length in the top one: two callsigns
// of up to kWordCallsign characters are one word only when they are alike.
inline std::uint64_t CallsignWord(std::string_view callsign) {
    std::uint64_t word = static_cast<std::uint64_t>(callsign.size()) << 56;
    for (std::size_t i = 0; i < callsign.size() && i < kWordCallsign; ++i)
        word |= static_cast<std::uint64_t>(static_cast<unsigned char>(callsign[i])) << (8 * i);
    return word;
}

}  // namespace peld
