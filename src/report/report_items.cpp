#include "report/report_items.h"

#include <charconv>
#include <cstdint>
#include <system_error>

#include "errors/failure.h"
#include "errors/failure_numbers.h"
#include "os/byte_source.h"
#include "os/file_channel.h"
#include "report/report_format.h"

namespace peld {

namespace {

bool IsLineEnd(int c) { return c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Takes a CR with a directly following LF, or a lone LF.
void TakeLineEnd(FileChannel& ch) {
    int c = NextByte(ch);
    if (c == '\r' && PeekByte(ch) == '\n') NextByte(ch);
}

// Skips blanks; the first other character, or -1 at the end.
int SkipBlanks(FileChannel& ch) {
    int c = PeekByte(ch);
    while (c == ' ') {
        NextByte(ch);
        c = PeekByte(ch);
    }
    return c;
}

// Blanks before an item; the end of the file there leaves no item.
int ItemStart(FileChannel& ch) {
    int c = SkipBlanks(ch);
    if (c < 0) throw Failure{kInputPastEnd};
    return c;
}

// After a closing quote or a blank that ended a number: blanks, then a comma or
// a line end is taken; anything else begins the next item.
void TakeSeparator(FileChannel& ch) {
    int c = SkipBlanks(ch);
    if (c == kReportSeparator)
        NextByte(ch);
    else if (IsLineEnd(c))
        TakeLineEnd(ch);
}

// The characters of an unquoted item up to the comma or line end that ends it,
// which is taken; a number item also ends at a blank, after which the
// separator rule applies.
std::string ReadUnquoted(FileChannel& ch, bool blank_ends) {
    std::string text;
    for (int c = PeekByte(ch); c >= 0; c = PeekByte(ch)) {
        if (c == kReportSeparator) {
            NextByte(ch);
            break;
        }
        if (IsLineEnd(c)) {
            TakeLineEnd(ch);
            break;
        }
        if (blank_ends && c == ' ') {
            TakeSeparator(ch);
            break;
        }
        text += static_cast<char>(c);
        NextByte(ch);
    }
    return text;
}

// A plain integer item (an optional minus, one to nine digits, then a comma,
// a line end or a blank), nearly every number of a report file, read where
// it lies in the buffer: the value ParseNumberText gives its text, with the
// separator after it taken as ReadUnquoted takes it. Anything else (a blank
// or a NUL before it too), or an item that runs to the buffer's end, is left
// for the general reading: false, with nothing taken.
bool ReadPlainInteger(FileChannel& ch, float& value) {
    const std::string_view bytes = Available(ch);
    std::size_t i = bytes.size() > 0 && bytes[0] == '-' ? 1 : 0;
    const std::size_t first = i;
    std::int32_t number = 0;
    while (i < bytes.size() && i - first < 9 && IsDigit(bytes[i])) number = number * 10 + (bytes[i++] - '0');
    if (i == first || i + 1 >= bytes.size()) return false;
    const char end = bytes[i];
    if (end != kReportSeparator && !IsLineEnd(end) && end != ' ') return false;
    // Up to nine digits are exact in 32 bits, and the conversion rounds to the
    // nearest float as the decimal reading does; -0 stays -0.
    const auto magnitude = static_cast<float>(number);
    value = first == 1 ? -magnitude : magnitude;
    // A comma, and a CR with the LF after it, are taken here; the byte after
    // a CR alone, or blanks, by the general rules.
    if (end == kReportSeparator || (end == '\r' && bytes[i + 1] == '\n') || end == '\n') {
        Consume(ch, i + (end == '\r' ? 2 : 1));
        return true;
    }
    Consume(ch, i);
    if (end == ' ')
        TakeSeparator(ch);
    else
        TakeLineEnd(ch);
    return true;
}

}  // namespace

std::string ReadTextItem(FileChannel& ch) {
    int c = ItemStart(ch);
    std::string text;
    if (IsLineEnd(c)) {
        TakeLineEnd(ch);
        return text;
    }
    if (c == kReportQuote) {
        // A quoted text that lies whole in the buffer, with no NUL or Ctrl-Z
        // in it (a callsign, nearly always), is taken in one piece.
        const std::string_view bytes = Available(ch);
        if (const std::size_t end = bytes.find(kReportQuote, 1); end != std::string_view::npos) {
            const std::string_view inside = bytes.substr(1, end - 1);
            if (inside.find('\0') == std::string_view::npos && inside.find('\x1A') == std::string_view::npos) {
                text.assign(inside);
                Consume(ch, end + 1);
                TakeSeparator(ch);
                return text;
            }
        }
        NextByte(ch);
        for (c = NextByte(ch); c >= 0 && c != kReportQuote; c = NextByte(ch)) text += static_cast<char>(c);
        if (c == kReportQuote) TakeSeparator(ch);
        return text;
    }
    text = ReadUnquoted(ch, false);
    std::size_t first = text.find_first_not_of('\t');
    if (first == std::string::npos) return std::string();
    std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last + 1 - first);
}

float ReadNumberItem(FileChannel& ch) {
    if (float value = 0; ReadPlainInteger(ch, value)) return value;
    int c = ItemStart(ch);
    if (IsLineEnd(c)) {
        TakeLineEnd(ch);
        return 0.0f;
    }
    if (float value = 0; ReadPlainInteger(ch, value)) return value;
    return ParseNumberText(ReadUnquoted(ch, true));
}

void ReadReportRecord(FileChannel& ch, ReportRecord& record) {
    record.text = ReadTextItem(ch);
    for (float& n : record.numbers) n = ReadNumberItem(ch);
}

float ParseNumberText(std::string_view s) {
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    const std::size_t int_begin = i;
    while (i < s.size() && IsDigit(s[i])) ++i;
    const std::size_t int_end = i;
    std::size_t frac_begin = i, frac_end = i;
    if (i < s.size() && s[i] == '.') {
        frac_begin = ++i;
        while (i < s.size() && IsDigit(s[i])) ++i;
        frac_end = i;
    }
    if (int_end == int_begin && frac_end == frac_begin) return 0.0f;

    // The exponent letter is E or D, in capitals; the exponent counts only when
    // digits follow the letter (and its sign).
    long exponent = 0;
    bool has_exponent = false;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'D')) {
        std::size_t j = i + 1;
        bool exp_negative = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp_negative = s[j++] == '-';
        if (j < s.size() && IsDigit(s[j])) {
            has_exponent = true;
            for (; j < s.size() && IsDigit(s[j]); ++j)
                if (exponent < 100000) exponent = exponent * 10 + (s[j] - '0');
            if (exp_negative) exponent = -exponent;
        }
    }

    std::string number(s.substr(int_begin, int_end - int_begin));
    if (frac_end > frac_begin) {
        number += '.';
        number.append(s.substr(frac_begin, frac_end - frac_begin));
    }
    if (has_exponent) {
        number += 'e';
        number += std::to_string(exponent);
    }
    float value = 0.0f;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)end;
    if (ec == std::errc::result_out_of_range) {
        // The power of ten of the first significant digit tells an overflow
        // from a value too small to be held.
        std::string_view digits = s.substr(int_begin, int_end - int_begin);
        std::size_t lead = digits.find_first_not_of('0');
        long magnitude = 0;
        if (lead != std::string_view::npos) {
            magnitude = static_cast<long>(digits.size() - lead) - 1 + exponent;
        } else {
            std::string_view frac = s.substr(frac_begin, frac_end - frac_begin);
            magnitude = -static_cast<long>(frac.find_first_not_of('0')) - 1 + exponent;
        }
        if (magnitude >= 0) throw Failure{kOverflow};
        return 0.0f;
    }
    return negative ? -value : value;
}

}  // namespace peld
