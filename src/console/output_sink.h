// The one set of printed-output operations over the screen, the printer and
// text files: number and text items, print zones, tabs and line ends.
#pragma once

#include <cstdint>
#include <string_view>

namespace peld {

struct RunState;

enum class SinkKind { Screen, Printer, File };

struct OutputSink {
    SinkKind kind;
    RunState* state;
    int channel = 0;  // for a file sink
};

OutputSink ScreenSink(RunState& state);
OutputSink PrinterSink(RunState& state);
OutputSink FileSink(RunState& state, int channel);

// The line width: 80 for the screen and the printer, none (0) for a file.
int SinkWidth(const OutputSink& sink);
int SinkColumn(const OutputSink& sink);

void WriteNumber(OutputSink& sink, float value);
void WriteInteger(OutputSink& sink, std::int16_t value);
void WriteText(OutputSink& sink, std::string_view text);
void NextZone(OutputSink& sink);
void TabTo(OutputSink& sink, int column);
void EndLine(OutputSink& sink);

// A record written to a file as one line: the bytes unchanged, then CR LF.
void WriteFileLine(OutputSink& sink, std::string_view text);

}  // namespace peld
