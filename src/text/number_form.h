// The printed form of single-precision numbers and of 16-bit integers.
#pragma once

#include <cstdint>
#include <string>

namespace peld {

// Sign position (blank or minus) and up to seven significant digits, taken from
// the float's exact value, in plain or exponent form; no trailing blank.
std::string FormatNumber(float value);

// FormatNumber with a blank sign position dropped: the report file's form.
std::string CompactNumber(float value);

// Sign position and decimal digits of a 16-bit integer; no trailing blank.
std::string FormatInteger(std::int16_t value);

}  // namespace peld
