// Fields of a record at fixed columns (ingest/log_format.h), and a field read
// as a number.
#pragma once

#include <cstddef>
#include <string_view>

#include "ingest/log_format.h"

namespace peld {

// The `width` characters from `column` (counted from 1); fewer where the
// record ends sooner, none when it ends before `column`.
std::string_view FieldAt(std::string_view record, std::size_t column, std::size_t width);
inline std::string_view FieldAt(std::string_view record, LogField field) {
    return FieldAt(record, field.column, field.width);
}

// The message type: the two characters 8 columns after the first colon in
// columns 30 to 50; empty when there is no colon there, shorter when the
// record ends sooner.
std::string_view MessageType(std::string_view record);

// Blanks, tabs, CRs and LFs are skipped wherever they stand; an optional sign,
// digits and one optional decimal point are read up to the first other
// character. A field without any digit gives 0, except that an ampersand
// followed by a digit from 0 to 7 gives that digit. Never fails.
float NumericField(std::string_view field);

}  // namespace peld
