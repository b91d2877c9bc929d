#include "report/report_items.h"

#include <algorithm>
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

// The channel's bytes as the item reader takes them, with its place in the
// file kept when there is one to keep.
struct Items {
    FileChannel& ch;
    ItemPlace* place;

    int Peek() { return PeekByte(ch); }
    int Next() {
        const int c = NextByte(ch);
        if (place != nullptr) {
            if (c == '\r' || (c == '\n' && !place->after_cr)) place->line += 1;
            place->after_cr = c == '\r';
        }
        return c;
    }
    // An item begins here.
    void Begin() {
        if (place == nullptr) return;
        place->item = place->item_line == place->line ? place->item + 1 : 1;
        place->item_line = place->line;
        place->line_ended = false;
    }
    // The item ended with a line end or at the end of the file.
    void EndedLine() {
        if (place != nullptr) place->line_ended = true;
    }
};

// Takes a CR with a directly following LF, or a lone LF.
void TakeLineEnd(Items& in) {
    int c = in.Next();
    if (c == '\r' && in.Peek() == '\n') in.Next();
    in.EndedLine();
}

// Skips blanks; the first other character, or -1 at the end.
int SkipBlanks(Items& in) {
    int c = in.Peek();
    while (c == ' ') {
        in.Next();
        c = in.Peek();
    }
    return c;
}

// Blanks before an item; the end of the file there leaves no item.
int ItemStart(Items& in) {
    int c = SkipBlanks(in);
    if (c < 0) throw Failure{kInputPastEnd};
    in.Begin();
    return c;
}

// After a closing quote or a blank that ended a number: blanks, then a comma or
// a line end is taken; anything else begins the next item.
void TakeSeparator(Items& in) {
    int c = SkipBlanks(in);
    if (c == kReportSeparator)
        in.Next();
    else if (IsLineEnd(c))
        TakeLineEnd(in);
    else if (c < 0)
        in.EndedLine();
}

// A byte that may end an unquoted item, or that the channel drops or ends at.
bool EndsOrDrops(char c, bool blank_ends) {
    return c == kReportSeparator || c == '\r' || c == '\n' || c == '\0' || c == '\x1A' || (blank_ends && c == ' ');
}

// A byte that may end a quoted text, that counts as a line, or that the
// channel drops or ends at.
bool EndsQuoted(char c) { return c == kReportQuote || c == '\r' || c == '\n' || c == '\0' || c == '\x1A'; }

// The digits of a counter as the writer writes it, at `at` in `run`: one to
// seven digits (a value exact in single precision) with a byte after them in
// the run, which ends the counter. Their count, and their value in `value`;
// 0 for any other bytes. The one reading of such a counter, item by item and
// record by record.
std::size_t PlainDigits(std::string_view run, std::size_t at, std::int32_t& value) {
    std::size_t n = at;
    std::int32_t v = 0;
    while (n < run.size() && n - at < 8 && IsDigit(run[n])) v = v * 10 + (run[n++] - '0');
    const std::size_t digits = n - at;
    if (digits == 0 || digits > 7 || n >= run.size()) return 0;
    value = v;
    return digits;
}

// A number item of up to seven digits directly followed by a comma or a line
// end, in the buffer as the writer writes nearly every counter: taken whole,
// its value exact in single precision. False, with nothing taken, for any
// other item, which the general reading below takes.
bool TakePlainInteger(Items& in, float& value) {
    const std::string_view run = Available(in.ch);
    std::int32_t v = 0;
    const std::size_t n = PlainDigits(run, 0, v);
    if (n == 0) return false;
    std::size_t taken = n + 1;
    bool line_end = false;
    if (run[n] == '\r') {
        if (n + 1 >= run.size() || run[n + 1] != '\n') return false;
        taken = n + 2;
        line_end = true;
    } else if (run[n] == '\n') {
        line_end = true;
    } else if (run[n] != kReportSeparator) {
        return false;
    }
    Consume(in.ch, taken);
    if (in.place != nullptr) {
        in.place->after_cr = false;
        if (line_end) {
            in.place->line += 1;
            in.place->line_ended = true;
        }
    }
    value = static_cast<float>(v);
    return true;
}

// The characters of an unquoted item up to the comma or line end that ends it,
// which is taken; a number item also ends at a blank, after which the
// separator rule applies.
std::string ReadUnquoted(Items& in, bool blank_ends) {
    std::string text;
    // The run of ordinary characters in the buffer is taken in one piece;
    // each byte that may end the item, or that the channel drops or ends at
    // (a NUL, a Ctrl-Z), is taken one at a time below.
    for (int c = in.Peek(); c >= 0; c = in.Peek()) {
        if (const std::string_view run = Available(in.ch); !run.empty()) {
            std::size_t n = 0;
            while (n < run.size() && !EndsOrDrops(run[n], blank_ends)) ++n;
            if (n > 0) {
                text.append(run.data(), n);
                Consume(in.ch, n);
                if (in.place != nullptr) in.place->after_cr = false;
                continue;
            }
        }
        if (c == kReportSeparator) {
            in.Next();
            return text;
        }
        if (IsLineEnd(c)) {
            TakeLineEnd(in);
            return text;
        }
        if (blank_ends && c == ' ') {
            TakeSeparator(in);
            return text;
        }
        text += static_cast<char>(c);
        in.Next();
    }
    in.EndedLine();
    return text;
}

}  // namespace

std::string ReadTextItem(FileChannel& ch, ItemPlace* place) {
    Items in{ch, place};
    int c = ItemStart(in);
    std::string text;
    if (IsLineEnd(c)) {
        TakeLineEnd(in);
        return text;
    }
    if (c == kReportQuote) {
        in.Next();
        for (;;) {
            // The run of bytes in the buffer that neither close the text, nor
            // count as a line, nor are dropped or end the file is taken in one
            // piece; each of those bytes one at a time below.
            const std::string_view run = Available(in.ch);
            std::size_t n = 0;
            while (n < run.size() && !EndsQuoted(run[n])) ++n;
            if (n > 0) {
                text.append(run.data(), n);
                Consume(in.ch, n);
                if (in.place != nullptr) in.place->after_cr = false;
            }
            c = in.Next();
            if (c < 0 || c == kReportQuote) break;
            text += static_cast<char>(c);
        }
        if (c == kReportQuote)
            TakeSeparator(in);
        else
            in.EndedLine();
        return text;
    }
    text = ReadUnquoted(in, false);
    std::size_t first = text.find_first_not_of('\t');
    if (first == std::string::npos) return std::string();
    std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last + 1 - first);
}

float ReadNumberItem(FileChannel& ch, ItemPlace* place) {
    Items in{ch, place};
    int c = ItemStart(in);
    if (place != nullptr) place->not_a_number = false;
    if (IsLineEnd(c)) {
        TakeLineEnd(in);
        return 0.0f;
    }
    if (float value = 0; TakePlainInteger(in, value)) return value;
    const std::string text = ReadUnquoted(in, true);
    bool no_number = false;
    const float value = ParseNumberText(text, &no_number);
    if (place != nullptr && no_number && !text.empty()) {
        place->not_a_number = true;
        place->number_text = text;
    }
    return value;
}

bool TakeWriterRecord(FileChannel& ch, ReportRecord& record, ItemPlace* place) {
    // Another item on the same line counts its place from the one before.
    if (place != nullptr && place->item_line == place->line) return false;
    const std::string_view run = Available(ch);
    if (run.empty() || run[0] != kReportQuote) return false;
    std::size_t i = 1;
    while (i < run.size() && !EndsQuoted(run[i])) ++i;
    if (i + 1 >= run.size() || run[i] != kReportQuote || run[i + 1] != kReportSeparator) return false;
    const std::string_view text = run.substr(1, i - 1);
    i += 2;
    Counters numbers{};
    for (std::size_t k = 0; k < numbers.size(); ++k) {
        std::int32_t v = 0;
        const std::size_t digits = PlainDigits(run, i, v);
        if (digits == 0) return false;
        i += digits;
        numbers[k] = static_cast<float>(v);
        const bool last = k + 1 == numbers.size();
        if (!last && run[i] == kReportSeparator) {
            ++i;
            continue;
        }
        if (!last || run[i] != '\r' || i + 1 >= run.size() || run[i + 1] != '\n') return false;
        i += 2;
    }
    record.text.assign(text);
    record.numbers = numbers;
    Consume(ch, i);
    if (place != nullptr) {
        place->item_line = place->line;
        place->item = 11;
        place->line += 1;
        place->line_ended = true;
        place->after_cr = false;
        place->not_a_number = false;
    }
    return true;
}

void ReadReportRecord(FileChannel& ch, ReportRecord& record) {
    if (TakeWriterRecord(ch, record)) return;
    record.text = ReadTextItem(ch);
    for (float& n : record.numbers) n = ReadNumberItem(ch);
}

float ParseNumberText(std::string_view s, bool* no_number) {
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
    const bool none = int_end == int_begin && frac_end == frac_begin;
    if (no_number != nullptr) *no_number = none;
    if (none) return 0.0f;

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

    // Without an exponent the digits and point stand in the text as
    // from_chars reads them; with one, the letter (D too) is written as e.
    std::string built;
    std::string_view number = s.substr(int_begin, frac_end - int_begin);
    if (has_exponent) {
        built.assign(s.substr(int_begin, int_end - int_begin));
        if (frac_end > frac_begin) {
            built += '.';
            built.append(s.substr(frac_begin, frac_end - frac_begin));
        }
        built += 'e';
        built += std::to_string(exponent);
        number = built;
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
