/*
 * Gathers printed output in one string, changing the bytes as the form asks and keeping the
 * 1-based column in step.
 */
#include "table/text_sink.h"

#include "console/printer.h"
#include "text/cp437.h"

namespace peld {

void TextSink::Emit(std::string_view text) {
    switch (form_) {
        case TextForm::File:
            text_ += text;
            column_ += ItemLength(text);
            return;
        case TextForm::Terminal:
            text_ += Cp437ToUtf8Glyphs(text);
            // Counted before conversion: a glyph takes one column but two or three bytes of UTF-8.
            column_ += static_cast<int>(text.size());
            return;
        case TextForm::Paper:
        case TextForm::SpoolerPaper: PutOnPaper(text_, column_, text, form_ == TextForm::SpoolerPaper); return;
    }
}

void TextSink::LineEnd() {
    text_ += "\r\n";
    column_ = 1;
}

}  // namespace peld
