/*
 * Gathers printer text in memory, each line end resetting the column to 1.
 */
#include "table/paper_sink.h"

#include "console/printer.h"

namespace peld {

void PaperSink::Emit(std::string_view text) { PutOnPaper(text_, column_, text, glyphs_); }

void PaperSink::LineEnd() {
    text_ += "\r\n";
    column_ = 1;
}

}  // namespace peld
