#include "report/output_step.h"

#include "app/run_state.h"
#include "console/ask.h"
#include "console/output_sink.h"
#include "console/progress_display.h"
#include "errors/error_stop.h"
#include "errors/failure.h"
#include "report/fold_minutes.h"
#include "report/report_writer.h"
#include "report/summary_table.h"

namespace peld {

namespace {

constexpr int kPrinterNotReady = 24;

OutputChoice AskOutputChoice(RunState& state) {
    OutputSink screen = ScreenSink(state.console.screen);
    Bell(state.console.screen);
    MoveToMessageRow(state.console.screen);
    WriteText(screen, "If you wish to have a printout make sure your printer is ready");
    EndLine(screen);
    return ParseOutputChoice(Ask(state.console.screen, state.console.keyboard, "Do you want a <P>rintout,<F>ile,<B>oth, or <N>either (P,f,b,n)"));
}

// The text report: its name is asked at every use; an existing file is replaced.
void WriteTextReport(RunState& state) {
    Bell(state.console.screen);
    std::string name = Ask(state.console.screen, state.console.keyboard, "What filename for the TEXT report?)");
    OpenChannel(state.console.files, kTextReportChannel, name, ChannelMode::Write);
    OutputSink file = FileSink(Channel(state.console.files, kTextReportChannel));
    WriteSummaryTable(state.stations, file);
    CloseChannel(state.console.files, kTextReportChannel);
}

void PrintTable(RunState& state) {
    OutputSink printer = PrinterSink(state.console.printer, state.console.screen);
    WriteSummaryTable(state.stations, printer);
    PrinterEndTable(state.console.printer, state.console.screen);
    Bell(state.console.screen);
}

}  // namespace

OutputChoice ParseOutputChoice(std::string_view answer) {
    std::string a = UpperCase(answer);
    if (a == "N") return OutputChoice::Neither;
    if (a == "F") return OutputChoice::TextFile;
    if (a == "B") return OutputChoice::Both;
    return OutputChoice::Printer;
}

void RunOutputStep(RunState& state) {
    FoldStationMinutes(state.stations);
    // The output choice is where a printer that is not ready comes back to:
    // whatever is chosen then is written again from its start.
    for (;;) {
        try {
            OutputChoice choice = AskOutputChoice(state);
            if (choice == OutputChoice::TextFile || choice == OutputChoice::Both) WriteTextReport(state);
            if (choice == OutputChoice::Printer || choice == OutputChoice::Both) PrintTable(state);
            break;
        } catch (const Failure& f) {
            if (f.number != kPrinterNotReady) throw;
            FailureStop(state, f);  // its lines, then back to the choice
        }
    }
    WriteReportFile(state);
}

}  // namespace peld
