#include "export/number_text.h"

#include <charconv>
#include <cmath>

namespace peld {

namespace {

template <typename T>
std::string Shortest(T value) {
    if (!std::isfinite(value)) return "0";  // never held by a counter: reading fails with 6 first
    if (value == 0) value = 0;             // no "-0"
    char buf[400];  // the longest fixed form of a double
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (ec != std::errc()) return "0";
    return std::string(buf, end);
}

}  // namespace

std::string ExactNumber(float value) { return Shortest(value); }
std::string ExactNumber(double value) { return Shortest(value); }

double ConnectMinutes(const Counters& c) {
    return 60.0 * static_cast<double>(c[kHrs]) + static_cast<double>(c[kMns]);
}

double Messages(const Counters& c) {
    return static_cast<double>(c[kSt]) + static_cast<double>(c[kSp]) + static_cast<double>(c[kSb]);
}

}  // namespace peld
