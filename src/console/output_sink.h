// The one set of printed-output operations over the screen, the printer and
// text files: number and text items, print zones, tabs and line ends.
#pragma once

#include <cstdint>
#include <string_view>

namespace peld {

struct FileChannel;
struct Printer;
struct Screen;

enum class SinkKind { Screen, Printer, File };

// Where printed output goes. A sink points at its target, which must remain
// live while the sink is in use; the column it writes at is the target's own.
struct OutputSink {
    SinkKind kind;
    Screen* screen = nullptr;  // the screen; for the printer, where a break shows
    Printer* printer = nullptr;
    FileChannel* file = nullptr;  // a channel open for writing or appending
};

OutputSink ScreenSink(Screen& screen);
OutputSink PrinterSink(Printer& printer, Screen& screen);
OutputSink FileSink(FileChannel& file);

void WriteNumber(OutputSink& sink, float value);
void WriteInteger(OutputSink& sink, std::int16_t value);
void WriteText(OutputSink& sink, std::string_view text);
void NextZone(OutputSink& sink);
void TabTo(OutputSink& sink, int column);
void EndLine(OutputSink& sink);

// A record written to a file as one line: the bytes unchanged, then CR LF.
void WriteFileLine(OutputSink& sink, std::string_view text);

}  // namespace peld
