/*
 * Cuts fields out of a record by column and turns field text into numbers. The text results are
 * views into the caller's record, so they go stale once it changes.
 */
#include "analysis/record_field.h"

#include <cstddef>

namespace peld {

std::string_view FieldAt(std::string_view record, std::size_t column, std::size_t width) {
    // Columns count from 1, so 0 would wrap in the subtraction below, and substr throws when its
    // start lies past the end. For "ABC", column 3 with width 2 gives "C".
    if (column < 1 || column > record.size()) return {};
    return record.substr(column - 1, width);
}

std::string_view MessageType(std::string_view record) {
    // Only the first colon counts, even if the type after it comes out empty.
    for (std::size_t col = kColonSearchFirst; col <= kColonSearchLast && col <= record.size(); ++col)
        if (record[col - 1] == ':') return FieldAt(record, col + kTypeAfterColon, kTypeWidth);
    return {};
}

namespace {

bool Skipped(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The next character that is not skipped, or -1 at the end of the field.
int NextSignificant(std::string_view field, std::size_t& i) {
    while (i < field.size() && Skipped(field[i])) ++i;
    // The cast keeps bytes above 127 positive, so -1 means only the end of the field.
    return i < field.size() ? static_cast<unsigned char>(field[i]) : -1;
}

bool IsDigit(int c) { return c >= '0' && c <= '9'; }

}  // namespace

float NumericField(std::string_view field) {
    std::size_t i = 0;
    int c = NextSignificant(field, i);
    if (c == '&') {
        ++i;
        c = NextSignificant(field, i);
        return c >= '0' && c <= '7' ? static_cast<float>(c - '0') : 0.0f;
    }
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        ++i;
    }
    // For "1 2.5" value goes 1, 12, then 12.5 as scale drops to 0.1.
    double value = 0;
    double scale = 1;  // the place of the next digit after the point
    bool after_point = false;
    for (;;) {
        c = NextSignificant(field, i);
        if (IsDigit(c)) {
            if (after_point) {
                scale /= 10;
                value += (c - '0') * scale;
            } else {
                value = value * 10 + (c - '0');
            }
        } else if (c == '.' && !after_point) {
            after_point = true;
        } else {
            break;
        }
        ++i;
    }
    // Keeps "-0" from becoming a negative zero.
    if (negative && value != 0) value = -value;
    return static_cast<float>(value);
}

}  // namespace peld
