/*
 * Lays out printed items by column on a screen, a printer or a text file, choosing the target by
 * the sink's kind. Numbers, and text for the screen and printer, pass through the fit rule, which
 * may end the line first, and then go out through one write switch. Zones and tabs work out a
 * target column and reach it with blanks or a new line. The current column lives in the target, so
 * successive calls carry on from each other.
 */
#include "console/output_sink.h"

#include <string>

#include "os/file_channel.h"
#include "text/number_form.h"
#include "console/printer.h"
#include "console/screen.h"

namespace peld {

namespace {

constexpr int kZoneWidth = 14;
constexpr int kFileTabWidth = 255;

// Columns an item takes: characters of code 32 and above.
int ItemLength(std::string_view text) {
    int n = 0;
    // The cast keeps codes 128 and above counted where char is signed and they would be negative.
    for (char c : text) n += static_cast<unsigned char>(c) >= 32;
    return n;
}

// The line width: 80 for the screen and the printer, none (0) for a file.
int SinkWidth(const OutputSink& sink) { return sink.kind == SinkKind::File ? 0 : 80; }

int SinkColumn(const OutputSink& sink) {
    switch (sink.kind) {
        case SinkKind::Screen: return sink.screen->col;
        case SinkKind::Printer: return sink.printer->column;
        case SinkKind::File: return sink.file->column;
    }
    return 1;
}

// Writes characters with no fit rule.
void Emit(OutputSink& sink, std::string_view text) {
    switch (sink.kind) {
        case SinkKind::Screen: ScreenWrite(*sink.screen, text); break;
        case SinkKind::Printer: PrinterWrite(*sink.printer, *sink.screen, text); break;
        case SinkKind::File: {
            FileChannel& ch = *sink.file;
            WriteBytes(ch, text);
            // The channel does not count columns itself in WriteBytes, so the count is kept here;
            // control codes add nothing.
            ch.column += ItemLength(text);
            break;
        }
    }
}

void Blanks(OutputSink& sink, int count) {
    if (count <= 0) return;
    static const std::string kBlanks(256, ' ');
    while (count > 0) {
        int n = count < 256 ? count : 256;
        Emit(sink, std::string_view(kBlanks.data(), static_cast<std::size_t>(n)));
        count -= n;
    }
}

// The fit rule: an item longer than the room left starts on a new line.
void Fit(OutputSink& sink, int length) {
    int width = SinkWidth(sink);
    if (width == 0) return;
    int col = SinkColumn(sink);
    // At column 75 there is room for 6, so an item of 7 moves down. At column 1 nothing is gained
    // by a new line, so even an overlong item starts there.
    if (col != 1 && length > width - (col - 1)) EndLine(sink);
}

void WriteItem(OutputSink& sink, std::string_view item) {
    Fit(sink, ItemLength(item));
    Emit(sink, item);
}

}  // namespace

OutputSink ScreenSink(Screen& screen) { return OutputSink{SinkKind::Screen, &screen, nullptr, nullptr}; }
OutputSink PrinterSink(Printer& printer, Screen& screen) {
    return OutputSink{SinkKind::Printer, &screen, &printer, nullptr};
}
OutputSink FileSink(FileChannel& file) { return OutputSink{SinkKind::File, nullptr, nullptr, &file}; }

void WriteNumber(OutputSink& sink, float value) {
    std::string item = FormatNumber(value);
    // The trailing blank belongs to the item, so the fit rule counts it too.
    item += ' ';
    WriteItem(sink, item);
}

void WriteInteger(OutputSink& sink, std::int16_t value) {
    std::string item = FormatInteger(value);
    item += ' ';
    WriteItem(sink, item);
}

void WriteText(OutputSink& sink, std::string_view text) {
    if (sink.kind == SinkKind::File) {
        Emit(sink, text);
        return;
    }
    WriteItem(sink, text);
}

void NextZone(OutputSink& sink) {
    int col = SinkColumn(sink);
    // Zones start at 1, 15, 29 and so on; from column 15 the next is 29, never the same column.
    int next = ((col - 1) / kZoneWidth + 1) * kZoneWidth + 1;
    int width = SinkWidth(sink);
    // A zone must fit whole: with width 80 the last starts at 57, since one at 71 would reach 84.
    if (width != 0 && next + kZoneWidth - 1 > width) {
        EndLine(sink);
        return;
    }
    Blanks(sink, next - col);
}

void TabTo(OutputSink& sink, int column) {
    int width = SinkWidth(sink) == 0 ? kFileTabWidth : SinkWidth(sink);
    int target = column < 1 ? 1 : column;
    // Columns past the width wrap round: at width 80, 81 becomes 1 and 95 becomes 15.
    target = (target - 1) % width + 1;
    int col = SinkColumn(sink);
    if (col > target) {
        EndLine(sink);
        col = 1;
    }
    Blanks(sink, target - col);
}

void EndLine(OutputSink& sink) {
    switch (sink.kind) {
        case SinkKind::Screen: ScreenLineEnd(*sink.screen); break;
        case SinkKind::Printer: PrinterLineEnd(*sink.printer, *sink.screen); break;
        case SinkKind::File: {
            FileChannel& ch = *sink.file;
            WriteBytes(ch, "\r\n");
            ch.column = 1;
            break;
        }
    }
}

void WriteFileLine(OutputSink& sink, std::string_view text) {
    FileChannel& ch = *sink.file;
    // Appending straight to the buffer skips the column count, which the line end resets anyway.
    // The sink must be a file sink.
    ch.out.append(text);
    ch.out.append("\r\n", 2);
    ch.column = 1;
    if (ch.out.size() >= kWriteBufferSize) FlushChannel(ch);
}

}  // namespace peld
