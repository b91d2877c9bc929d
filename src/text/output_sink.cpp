/*
 * Places printed items, zones and tabs on a sink by its current column. Columns count from 1, and
 * a width of 0 means that lines have no limit. No position is kept here: it is asked of the sink
 * each time.
 */
#include "text/output_sink.h"

#include <string>

#include "text/number_form.h"

namespace peld {

namespace {

constexpr int kZoneWidth = 14;
constexpr int kFileTabWidth = 255;

void Blanks(OutputSink& sink, int count) {
    if (count <= 0) return;
    static const std::string kBlanks(256, ' ');
    while (count > 0) {
        int n = count < 256 ? count : 256;
        sink.Emit(std::string_view(kBlanks.data(), static_cast<std::size_t>(n)));
        count -= n;
    }
}

// The fit rule: an item longer than the room left starts on a new line.
void Fit(OutputSink& sink, int length) {
    int width = sink.Width();
    if (width == 0) return;
    int col = sink.Column();
    // With width 80 and column 75, six columns are left: an item of 6 stays, one of 7 moves down.
    // At column 1 even an overlong item stays, as a new line would give no more room.
    if (col != 1 && length > width - (col - 1)) EndLine(sink);
}

void WriteItem(OutputSink& sink, std::string_view item) {
    Fit(sink, ItemLength(item));
    sink.Emit(item);
}

}  // namespace

int ItemLength(std::string_view text) {
    int n = 0;
    for (char c : text) n += static_cast<unsigned char>(c) >= 32;
    return n;
}

void WriteNumber(OutputSink& sink, float value) {
    std::string item = FormatNumber(value);
    // The trailing blank counts in the fit.
    item += ' ';
    WriteItem(sink, item);
}

void WriteInteger(OutputSink& sink, std::int16_t value) {
    std::string item = FormatInteger(value);
    item += ' ';
    WriteItem(sink, item);
}

void WriteText(OutputSink& sink, std::string_view text) { WriteItem(sink, text); }

void NextZone(OutputSink& sink) {
    int col = sink.Column();
    // Columns 1 to 14 lead to 15. From column 57 the next zone is 71, which would end at 84, so a
    // width of 80 ends the line instead.
    int next = ((col - 1) / kZoneWidth + 1) * kZoneWidth + 1;
    int width = sink.Width();
    if (width != 0 && next + kZoneWidth - 1 > width) {
        EndLine(sink);
        return;
    }
    Blanks(sink, next - col);
}

void TabTo(OutputSink& sink, int column) {
    int width = sink.Width() == 0 ? kFileTabWidth : sink.Width();
    int target = column < 1 ? 1 : column;
    // Columns past the width wrap: 85 at width 80 becomes 5.
    target = (target - 1) % width + 1;
    int col = sink.Column();
    if (col > target) {
        EndLine(sink);
        col = 1;
    }
    Blanks(sink, target - col);
}

void EndLine(OutputSink& sink) { sink.LineEnd(); }

}  // namespace peld
