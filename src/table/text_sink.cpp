/*
 * Gathers text in memory, counting columns from 1 without control characters.
 */
#include "table/text_sink.h"

namespace peld {

void TextSink::Emit(std::string_view text) {
    text_ += text;
    column_ += ItemLength(text);
}

void TextSink::LineEnd() {
    text_ += "\r\n";
    column_ = 1;
}

}  // namespace peld
