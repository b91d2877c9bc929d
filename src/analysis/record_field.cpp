/*
 * Cuts fields out as views, valid only while the record's text stays in place.
 */
#include "analysis/record_field.h"

namespace peld {

std::string_view FieldAt(std::string_view record, std::size_t column, std::size_t width) {
    // Column 0 would wrap around in the subtraction, and substr throws beyond the end.
    if (column < 1 || column > record.size()) return {};
    return record.substr(column - 1, width);
}

std::string_view MessageType(std::string_view record) {
    for (std::size_t col = kColonSearchFirst; col <= kColonSearchLast && col <= record.size(); ++col)
        if (record[col - 1] == ':') return FieldAt(record, col + kTypeAfterColon, kTypeWidth);
    return {};
}

}  // namespace peld
