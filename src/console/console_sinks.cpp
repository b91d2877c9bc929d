/*
 * Forwards output to the screen or printer functions and keeps no column of its own: Column()
 * reads the device's current one at every call.
 */
#include "console/console_sinks.h"

#include "console/printer.h"
#include "console/screen.h"

namespace peld {

int ScreenSink::Column() const { return screen_.col; }
void ScreenSink::Emit(std::string_view text) { ScreenWrite(screen_, text); }
void ScreenSink::LineEnd() { ScreenLineEnd(screen_); }

int PrinterSink::Column() const { return printer_.column; }
void PrinterSink::Emit(std::string_view text) { PrinterWrite(printer_, screen_, text); }
void PrinterSink::LineEnd() { PrinterLineEnd(printer_, screen_); }

}  // namespace peld
