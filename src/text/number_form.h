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

// The decimal digits of `value`, a minus before them when it is negative,
// appended to `out` (what std::to_string gives, without a string of its own).
void AppendInteger(std::string& out, long long value);
void AppendUnsigned(std::string& out, unsigned long long value);

}  // namespace peld
