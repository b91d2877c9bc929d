// Printed output on the screen and on the printer (LPT1).
#pragma once

#include "text/output_sink.h"

namespace peld {

struct Printer;
struct Screen;

// The screen: its cursor is the column; rows 1 to 24 scroll at a line end.
// The screen must remain live while the sink is in use.
class ScreenSink final : public OutputSink {
public:
    explicit ScreenSink(Screen& screen) : screen_(screen) {}
    int Column() const override;
    int Width() const override { return 80; }
    void Emit(std::string_view text) override;
    void LineEnd() override;

private:
    Screen& screen_;
};

// The printer; a break while it holds up a write shows on the screen. Both
// must remain live while the sink is in use.
class PrinterSink final : public OutputSink {
public:
    PrinterSink(Printer& printer, Screen& screen) : printer_(printer), screen_(&screen) {}
    // For a command that shows no run (see printer.h).
    explicit PrinterSink(Printer& printer) : printer_(printer) {}
    int Column() const override;
    int Width() const override { return 80; }
    void Emit(std::string_view text) override;
    void LineEnd() override;

private:
    Printer& printer_;
    Screen* screen_ = nullptr;
};

}  // namespace peld
