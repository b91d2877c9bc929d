#include "console/output_sink.h"

#include <string>

#include "app/run_state.h"
#include "console/number_form.h"

namespace peld {

namespace {

constexpr int kZoneWidth = 14;
constexpr int kFileTabWidth = 255;

// Columns an item takes: characters of code 32 and above.
int ItemLength(std::string_view text) {
    int n = 0;
    for (unsigned char c : text) n += c >= 32;
    return n;
}

// Writes characters with no fit rule.
void Emit(OutputSink& sink, std::string_view text) {
    RunState& st = *sink.state;
    switch (sink.kind) {
        case SinkKind::Screen: ScreenWrite(st.screen, text); break;
        case SinkKind::Printer: PrinterWrite(st, text); break;
        case SinkKind::File: {
            FileChannel& ch = Channel(st.files, sink.channel);
            WriteBytes(ch, text);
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
    if (col != 1 && length > width - (col - 1)) EndLine(sink);
}

void WriteItem(OutputSink& sink, std::string_view item) {
    Fit(sink, ItemLength(item));
    Emit(sink, item);
}

}  // namespace

OutputSink ScreenSink(RunState& state) { return OutputSink{SinkKind::Screen, &state, 0}; }
OutputSink PrinterSink(RunState& state) { return OutputSink{SinkKind::Printer, &state, 0}; }
OutputSink FileSink(RunState& state, int channel) { return OutputSink{SinkKind::File, &state, channel}; }

int SinkWidth(const OutputSink& sink) { return sink.kind == SinkKind::File ? 0 : 80; }

int SinkColumn(const OutputSink& sink) {
    RunState& st = *sink.state;
    switch (sink.kind) {
        case SinkKind::Screen: return st.screen.col;
        case SinkKind::Printer: return st.printer.column;
        case SinkKind::File: return Channel(st.files, sink.channel).column;
    }
    return 1;
}

void WriteNumber(OutputSink& sink, float value) {
    std::string item = FormatNumber(value);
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
    int next = ((col - 1) / kZoneWidth + 1) * kZoneWidth + 1;
    int width = SinkWidth(sink);
    if (width != 0 && next + kZoneWidth - 1 > width) {
        EndLine(sink);
        return;
    }
    Blanks(sink, next - col);
}

void TabTo(OutputSink& sink, int column) {
    int width = SinkWidth(sink) == 0 ? kFileTabWidth : SinkWidth(sink);
    int target = column < 1 ? 1 : column;
    target = (target - 1) % width + 1;
    int col = SinkColumn(sink);
    if (col > target) {
        EndLine(sink);
        col = 1;
    }
    Blanks(sink, target - col);
}

void EndLine(OutputSink& sink) {
    RunState& st = *sink.state;
    switch (sink.kind) {
        case SinkKind::Screen: ScreenLineEnd(st.screen); break;
        case SinkKind::Printer: PrinterLineEnd(st); break;
        case SinkKind::File: {
            FileChannel& ch = Channel(st.files, sink.channel);
            WriteBytes(ch, "\r\n");
            ch.column = 1;
            break;
        }
    }
}

void WriteFileLine(OutputSink& sink, std::string_view text) {
    FileChannel& ch = Channel(sink.state->files, sink.channel);
    ch.out.append(text);
    ch.out.append("\r\n", 2);
    ch.column = 1;
    if (ch.out.size() >= kWriteBufferSize) FlushChannel(ch);
}

}  // namespace peld
