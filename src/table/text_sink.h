// Printed output into memory, as a text report file gets it: no line width,
// CR LF line ends. `peld table` builds its table whole before writing it.
#pragma once

#include <string>

#include "text/output_sink.h"

namespace peld {

class TextSink final : public OutputSink {
public:
    // With `glyphs`, for a terminal: every byte that is no printable ASCII
    // (a callsign's) is written as the UTF-8 of its code page 437 glyph and
    // takes a column, so that no control reaches the terminal and no row
    // shifts; otherwise the bytes go as they are, a control taking no column.
    explicit TextSink(bool glyphs = false) : glyphs_(glyphs) {}
    int Column() const override { return column_; }
    int Width() const override { return 0; }
    void Emit(std::string_view text) override;
    void LineEnd() override;

    const std::string& Text() const { return text_; }

private:
    std::string text_;
    int column_ = 1;
    bool glyphs_ = false;
};

}  // namespace peld
