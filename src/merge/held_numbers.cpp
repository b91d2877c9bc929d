/*
 * Rounds counters to what a report file holds and turns them into decimal text, with sums that
 * agree with the digits shown. For a sum, Shortest writes each float as text, FromText splits that
 * into digits and scale, Times and Add work on the digit strings, and ToText puts the point back.
 * The double versions at the end skip the text and add in binary, so their last digits may differ.
 */
#include "merge/held_numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <initializer_list>

#include "report/report_items.h"
#include "text/number_form.h"

namespace peld {

namespace {

template <typename T>
std::string Shortest(T value) {
    if (!std::isfinite(value)) return "0";  // never held by a counter: reading fails with 6 first
    if (value == 0) value = 0;              // no "-0"
    char buf[400];                          // the longest fixed form of a double
    // Without a precision, to_chars gives the fewest digits that read back as the same T, so the
    // type matters: the float 50.8 gives 50.8, but widened to double first it would give
    // 50.79999923706055.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (ec != std::errc()) return "0";
    return std::string(buf, end);
}

// A decimal number held exactly: `digits` (most significant first, no sign)
// with the last `scale` of them after the point.
struct Decimal {
    bool negative = false;
    std::string digits = "0";
    std::size_t scale = 0;
};

// Takes only what Shortest writes: an optional minus, digits and at most one point, no exponent.
// -2.25 becomes negative, digits 225, scale 2.
Decimal FromText(const std::string& text) {
    Decimal d;
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        d.negative = true;
        ++i;
    }
    d.digits.clear();
    for (; i < text.size(); ++i) {
        if (text[i] == '.')
            d.scale = text.size() - i - 1;
        else
            d.digits += text[i];
    }
    if (d.digits.empty()) d.digits = "0";
    return d;
}

// The new scale must not be below the old one, as the difference is unsigned. 240 taken to scale 1
// has the digits 2400.
void ScaleTo(Decimal& d, std::size_t scale) {
    d.digits.append(scale - d.scale, '0');
    d.scale = scale;
}

// Magnitudes of equal scale, as digit strings: compare, add, subtract.
int CompareMagnitude(const std::string& a, const std::string& b) {
    const std::size_t n = std::max(a.size(), b.size());
    // With equal lengths the order of the strings is that of the numbers; unpadded, 98 would sort
    // above 2400.
    const std::string pa = std::string(n - a.size(), '0') + a, pb = std::string(n - b.size(), '0') + b;
    return pa < pb ? -1 : pa > pb ? 1 : 0;
}

std::string AddMagnitude(const std::string& a, const std::string& b) {
    std::string out;
    int carry = 0;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()) || carry; ++i) {
        int sum = carry;
        if (i < a.size()) sum += a[a.size() - 1 - i] - '0';
        if (i < b.size()) sum += b[b.size() - 1 - i] - '0';
        out += static_cast<char>('0' + sum % 10);
        carry = sum / 10;
    }
    std::reverse(out.begin(), out.end());
    return out;
}

// a - b with a >= b.
std::string SubtractMagnitude(const std::string& a, const std::string& b) {
    std::string out;
    int borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        int d = a[a.size() - 1 - i] - '0' - borrow;
        if (i < b.size()) d -= b[b.size() - 1 - i] - '0';
        borrow = d < 0 ? 1 : 0;
        out += static_cast<char>('0' + (d + 10) % 10);
    }
    std::reverse(out.begin(), out.end());
    return out;
}

Decimal Add(Decimal a, Decimal b) {
    const std::size_t scale = std::max(a.scale, b.scale);
    ScaleTo(a, scale);
    ScaleTo(b, scale);
    Decimal r;
    r.scale = scale;
    if (a.negative == b.negative) {
        r.negative = a.negative;
        r.digits = AddMagnitude(a.digits, b.digits);
    } else if (CompareMagnitude(a.digits, b.digits) >= 0) {
        // Equal magnitudes come here too and may leave a negative zero, whose sign ToText drops.
        r.negative = a.negative;
        r.digits = SubtractMagnitude(a.digits, b.digits);
    } else {
        r.negative = b.negative;
        r.digits = SubtractMagnitude(b.digits, a.digits);
    }
    return r;
}

Decimal Times(Decimal d, int factor) {
    std::string out;
    int carry = 0;
    for (std::size_t i = d.digits.size(); i-- > 0;) {
        int v = (d.digits[i] - '0') * factor + carry;
        out += static_cast<char>('0' + v % 10);
        carry = v / 10;
    }
    // The carry left over can have two digits: 508 x 60 ends with 30 to carry, written as 0 and
    // then 3 before the reversal, which gives 30480.
    for (; carry > 0; carry /= 10) out += static_cast<char>('0' + carry % 10);
    std::reverse(out.begin(), out.end());
    d.digits = out;
    return d;
}

std::string ToText(Decimal d) {
    // Trailing zeros after the point go, then leading zeros before it.
    while (d.scale > 0 && d.digits.size() > 1 && d.digits.back() == '0') {
        d.digits.pop_back();
        --d.scale;
    }
    // At least one digit must stand before the point: 5 at scale 1 becomes 05, shown as 0.5.
    if (d.digits.size() <= d.scale) d.digits.insert(0, d.scale + 1 - d.digits.size(), '0');
    std::size_t lead = 0;
    while (lead + 1 < d.digits.size() - d.scale && d.digits[lead] == '0') ++lead;
    std::string text = d.digits.substr(lead);
    if (d.scale > 0) text.insert(text.size() - d.scale, ".");
    const bool zero = text.find_first_not_of("0.") == std::string::npos;
    if (zero) return "0";
    return d.negative ? "-" + text : text;
}

// A whole number of at most seven digits, which a report file holds as its
// digits.
bool SmallWhole(float value) { return std::fabs(value) < 10000000.0f && std::trunc(value) == value; }

// The exact sum of factor x value over the terms, of the values as shown.
std::string ShownSum(std::initializer_list<std::pair<int, float>> terms) {
    Decimal sum;
    // HRS 4 and MNS 50.8 come as 240 and as 508 at scale 1; Add lines them up as 2400 + 508 =
    // 2908, shown as 290.8.
    for (const auto& [factor, value] : terms) sum = Add(sum, Times(FromText(Shortest(value)), factor));
    return ToText(sum);
}

}  // namespace

float HeldInReportFile(float value) {
    if (SmallWhole(value)) return value == 0 ? 0.0f : value;  // its digits read back as itself; -0 as 0
    return ParseNumberText(CompactNumber(value));
}

void HoldAsReportFile(StationTable& table) {
    for (Station& s : table.stations)
        for (float& v : s.counters) v = HeldInReportFile(v);
    // The totals are rounded on their own, not summed again from the rounded stations, so the two
    // need not agree to the last digit.
    for (float& v : table.totals) v = HeldInReportFile(v);
}

std::string ExactNumber(float value) { return Shortest(value); }
std::string ExactNumber(double value) { return Shortest(value); }

std::string ConnectMinutesText(const Counters& c) { return ShownSum({{60, c[kHrs]}, {1, c[kMns]}}); }

std::string MessagesText(const Counters& c) { return ShownSum({{1, c[kSt]}, {1, c[kSp]}, {1, c[kSb]}}); }

double ConnectMinutes(const Counters& c) { return 60.0 * static_cast<double>(c[kHrs]) + static_cast<double>(c[kMns]); }

// Each term is widened before adding: in single precision 16777216 + 1 would stay 16777216.
double Messages(const Counters& c) {
    return static_cast<double>(c[kSt]) + static_cast<double>(c[kSp]) + static_cast<double>(c[kSb]);
}

}  // namespace peld
