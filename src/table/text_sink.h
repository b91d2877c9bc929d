// Printed output into memory, as a text report file gets it: no line width,
// CR LF line ends. `peld table` builds its table whole before writing it.
#pragma once

#include <string>

#include "text/output_sink.h"

namespace peld {

class TextSink final : public OutputSink {
public:
    int Column() const override { return column_; }
    int Width() const override { return 0; }
    void Emit(std::string_view text) override;
    void LineEnd() override;

    const std::string& Text() const { return text_; }

private:
    std::string text_;
    int column_ = 1;
};

}  // namespace peld
