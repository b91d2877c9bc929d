// A count with its word: "1 record", "2 records", "0 stations".
#pragma once

#include <string>
#include <string_view>

namespace peld {

// The number, a blank and `one` for 1, else `many`.
std::string CountedWords(long n, std::string_view one, std::string_view many);

}  // namespace peld
