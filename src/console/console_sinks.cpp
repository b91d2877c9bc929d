/*
 * Forwards output to the screen or printer, which keeps its own column, so sinks over one device
 * agree on it.
 */
#include "console/console_sinks.h"

#include "console/printer.h"
#include "console/screen.h"

namespace peld {

int ScreenSink::Column() const { return screen_.col; }
void ScreenSink::Emit(std::string_view text) { ScreenWrite(screen_, text); }
void ScreenSink::LineEnd() { ScreenLineEnd(screen_); }

int PrinterSink::Column() const { return printer_.column; }
void PrinterSink::Emit(std::string_view text) {
    // Null when the sink was built from a printer alone, so test before dereferencing.
    if (screen_)
        PrinterWrite(printer_, *screen_, text);
    else
        PrinterWrite(printer_, text);
}
void PrinterSink::LineEnd() {
    if (screen_)
        PrinterLineEnd(printer_, *screen_);
    else
        PrinterLineEnd(printer_);
}

}  // namespace peld
