// The one set of printed-output operations, over the screen, the printer and
// text files alike: number and text items, print zones, tabs and line ends.
// The rules (the fit of an item, zones of 14, the 80-column line) are the same
// for every target; a target only says where its column is and takes the
// characters.
#pragma once

#include <cstdint>
#include <string_view>

namespace peld {

// Where printed output goes. The column written at is the target's own, so
// two sinks over one target (the screen) share it.
class OutputSink {
public:
    // The column the next character goes to (1-based).
    virtual int Column() const = 0;
    // The line width: 80 for the screen and the printer; 0 for a file, which
    // has none (no item is moved to a new line for its length).
    virtual int Width() const = 0;
    // Characters with no fit rule; control characters take no column.
    virtual void Emit(std::string_view text) = 0;
    virtual void LineEnd() = 0;

protected:
    ~OutputSink() = default;
};

void WriteNumber(OutputSink& sink, float value);
void WriteInteger(OutputSink& sink, std::int16_t value);
void WriteText(OutputSink& sink, std::string_view text);
void NextZone(OutputSink& sink);
void TabTo(OutputSink& sink, int column);
void EndLine(OutputSink& sink);

// Columns an item takes: characters of code 32 and above.
int ItemLength(std::string_view text);

}  // namespace peld
