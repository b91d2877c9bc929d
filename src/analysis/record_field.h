// Fields of a record at fixed columns (ingest/log_format.h).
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

}  // namespace peld
