#include "text/number_form.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace peld {

namespace {

// Whole numbers below ten million print as their digits; this keeps the
// progress counters off the slow path.
bool SmallWhole(float value, long& whole) {
    if (!(std::fabs(value) < 10000000.0f)) return false;
    float t = std::trunc(value);
    if (t != value) return false;
    whole = static_cast<long>(t);
    return true;
}

}  // namespace

std::string FormatNumber(float value) {
    // Held in the string itself (no reserve): the progress counters are
    // formatted for every record.
    std::string out;
    long whole = 0;
    if (SmallWhole(value, whole)) {
        out.push_back(whole < 0 || std::signbit(value) ? '-' : ' ');
        if (whole == 0) {
            // Negative zero prints like zero.
            out[0] = ' ';
            out.push_back('0');
            return out;
        }
        char buf[16];
        int n = 0;
        for (long v = std::labs(whole); v > 0; v /= 10) buf[n++] = static_cast<char>('0' + v % 10);
        while (n > 0) out.push_back(buf[--n]);
        return out;
    }
    if (std::isnan(value)) return " NaN";
    if (std::isinf(value)) return value < 0 ? "-Inf" : " Inf";

    // The exact decimal expansion of the float: a float's value needs at most
    // 112 significant digits, so %.120e is exact and no rounding happens here.
    char buf[160];
    std::snprintf(buf, sizeof buf, "%.120e", static_cast<double>(std::fabs(value)));
    // buf: d.ddddd...e±XX
    int exp10 = std::atoi(std::strchr(buf, 'e') + 1);
    char digits[9];
    digits[0] = buf[0];
    for (int i = 1; i < 8; ++i) digits[i] = buf[i + 1];
    digits[8] = '\0';
    // Round to seven digits, a half in the eighth digit rounding up.
    bool up = digits[7] >= '5';
    int d[8];
    for (int i = 0; i < 7; ++i) d[i] = digits[i] - '0';
    if (up) {
        int i = 6;
        while (i >= 0 && d[i] == 9) d[i--] = 0;
        if (i < 0) {
            // 9999999.5 and the like: one more digit position.
            for (int k = 6; k > 0; --k) d[k] = d[k - 1];
            d[0] = 1;
            ++exp10;
        } else {
            ++d[i];
        }
    }
    int n = 7;
    while (n > 1 && d[n - 1] == 0) --n;
    // The value is d1..dn x 10^e, with e the power of the last digit.
    int e = exp10 - (n - 1);

    out.push_back(value < 0 ? '-' : ' ');
    if (e >= -7 && e <= 7 && n + e <= 7) {
        if (e >= 0) {
            for (int i = 0; i < n; ++i) out.push_back(static_cast<char>('0' + d[i]));
            out.append(static_cast<std::size_t>(e), '0');
        } else if (n + e > 0) {
            for (int i = 0; i < n + e; ++i) out.push_back(static_cast<char>('0' + d[i]));
            out.push_back('.');
            for (int i = n + e; i < n; ++i) out.push_back(static_cast<char>('0' + d[i]));
        } else {
            out.push_back('.');
            out.append(static_cast<std::size_t>(-(n + e)), '0');
            for (int i = 0; i < n; ++i) out.push_back(static_cast<char>('0' + d[i]));
        }
        return out;
    }
    out.push_back(static_cast<char>('0' + d[0]));
    if (n > 1) {
        out.push_back('.');
        for (int i = 1; i < n; ++i) out.push_back(static_cast<char>('0' + d[i]));
    }
    int shown = n + e - 1;
    char ebuf[16];
    std::snprintf(ebuf, sizeof ebuf, "E%c%02d", shown < 0 ? '-' : '+', std::abs(shown));
    out.append(ebuf);
    return out;
}

std::string CompactNumber(float value) {
    std::string s = FormatNumber(value);
    if (!s.empty() && s[0] == ' ') s.erase(0, 1);
    return s;
}

std::string FormatInteger(std::int16_t value) {
    char buf[8];
    int v = value;
    std::snprintf(buf, sizeof buf, "%c%d", v < 0 ? '-' : ' ', v < 0 ? -v : v);
    return buf;
}

// std::to_chars writes the digits (and a minus) into the buffer, which holds
// those of any 64-bit value, with no locale and no heap.
void AppendInteger(std::string& out, long long value) {
    char buf[24];
    const char* const end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    out.append(buf, static_cast<std::size_t>(end - buf));
}

void AppendUnsigned(std::string& out, unsigned long long value) {
    char buf[24];
    const char* const end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    out.append(buf, static_cast<std::size_t>(end - buf));
}

}  // namespace peld
