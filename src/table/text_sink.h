// Printed output into memory, CR LF line ends: `peld table` builds its table
// whole before it writes it. The same table goes three ways, and the sink
// takes the form of each:
// - a file or a pipe: no line width, the bytes as they are, a control
//   taking no column, as a text report file gets them;
// - a terminal: every byte that is no printable ASCII (a callsign's) as the
//   UTF-8 of its code page 437 glyph, taking a column, so that no control
//   reaches the terminal and no row shifts;
// - paper: the printer's own 80-column line, and for the lp spooler its
//   glyphs (PutOnPaper in console/printer.h), so that the pages of
//   `peld table --print` hold the lines the printer prints.
#pragma once

#include <string>

#include "text/output_sink.h"

namespace peld {

enum class TextForm { File, Terminal, Paper, SpoolerPaper };

class TextSink final : public OutputSink {
public:
    explicit TextSink(TextForm form = TextForm::File) : form_(form) {}
    int Column() const override { return column_; }
    int Width() const override { return form_ == TextForm::Paper || form_ == TextForm::SpoolerPaper ? 80 : 0; }
    void Emit(std::string_view text) override;
    void LineEnd() override;

    const std::string& Text() const { return text_; }

private:
    std::string text_;
    int column_ = 1;
    TextForm form_;
};

}  // namespace peld
