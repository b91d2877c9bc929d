#include "table/text_sink.h"

#include "text/cp437.h"

namespace peld {

void TextSink::Emit(std::string_view text) {
    if (glyphs_) {
        text_ += Cp437ToUtf8Glyphs(text);
        column_ += static_cast<int>(text.size());
        return;
    }
    text_ += text;
    column_ += ItemLength(text);
}

void TextSink::LineEnd() {
    text_ += "\r\n";
    column_ = 1;
}

}  // namespace peld
