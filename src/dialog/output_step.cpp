#include "dialog/output_step.h"

#include "console/console.h"
#include "console/console_sinks.h"
#include "console/progress_display.h"
#include "dialog/ask.h"
#include "dialog/error_stop.h"
#include "dialog/questions.h"
#include "errors/failure.h"
#include "errors/failure_numbers.h"
#include "os/file_sink.h"
#include "report/fold_minutes.h"
#include "report/report_format.h"
#include "report/summary_table.h"
#include "text/upper_case.h"

namespace peld {

namespace {

OutputChoice AskOutputChoice(Screen& screen, Keyboard& keyboard) {
    ScreenSink out(screen);
    Bell(screen);
    MoveToMessageRow(screen);
    WriteText(out, "If you wish to have a printout make sure your printer is ready");
    EndLine(out);
    return ParseOutputChoice(Ask(screen, keyboard, kAskOutputChoice));
}

// The text report: its name is asked at every use; an existing file is replaced.
void WriteTextReport(Console& console, const StationTable& stations) {
    Bell(console.screen);
    std::string name = Ask(console.screen, console.keyboard, kAskTextReportFile);
    OpenChannel(console.files, kTextReportChannel, name, ChannelMode::Write);
    FileSink file(Channel(console.files, kTextReportChannel));
    WriteSummaryTable(stations, file);
    CloseChannel(console.files, kTextReportChannel);
}

void PrintTable(Printer& printer, Screen& screen, const StationTable& stations) {
    PrinterSink out(printer, screen);
    WriteSummaryTable(stations, out);
    PrinterEndTable(printer, screen);
    Bell(screen);
}

}  // namespace

OutputChoice ParseOutputChoice(std::string_view answer) {
    std::string a = UpperCase(answer);
    if (a == "N") return OutputChoice::Neither;
    if (a == "F") return OutputChoice::TextFile;
    if (a == "B") return OutputChoice::Both;
    return OutputChoice::Printer;
}

void RunOutputStep(Console& console, StationTable& stations, ErrorState& errors, const std::string& output_file_name) {
    FoldStationMinutes(stations);
    // The output choice is where a printer that is not ready comes back to:
    // whatever is chosen then is written again from its start.
    for (;;) {
        try {
            OutputChoice choice = AskOutputChoice(console.screen, console.keyboard);
            if (choice == OutputChoice::TextFile || choice == OutputChoice::Both) WriteTextReport(console, stations);
            if (choice == OutputChoice::Printer || choice == OutputChoice::Both)
                PrintTable(console.printer, console.screen, stations);
            break;
        } catch (const Failure& f) {
            if (f.number != kPrinterNotReady) throw;
            PrinterNotReadyStop(console.screen, errors, f);  // its lines, then back to the choice
        }
    }
    WriteReportFile(console.files, stations, output_file_name);
}

}  // namespace peld
