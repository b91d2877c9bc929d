// Printed output into memory as the printer would put it on paper: its
// 80-column line, and for the lp spooler the glyphs of the bytes that are no
// printable ASCII. `peld table --print` makes its pages of these lines, so
// that a page holds the lines the printer prints.
#pragma once

#include <string>

#include "text/output_sink.h"

namespace peld {

class PaperSink final : public OutputSink {
public:
    // `glyphs`: the spooler's form (see PutOnPaper in console/printer.h).
    explicit PaperSink(bool glyphs) : glyphs_(glyphs) {}
    int Column() const override { return column_; }
    int Width() const override { return 80; }
    void Emit(std::string_view text) override;
    void LineEnd() override;

    const std::string& Text() const { return text_; }

private:
    std::string text_;
    int column_ = 1;
    bool glyphs_ = false;
};

}  // namespace peld
