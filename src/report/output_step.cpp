#include "report/output_step.h"

#include "app/run_state.h"
#include "console/ask.h"
#include "console/output_sink.h"
#include "errors/error_stop.h"
#include "errors/failure.h"
#include "report/fold_minutes.h"
#include "report/report_writer.h"
#include "report/summary_table.h"

namespace peld {

namespace {

constexpr int kPrinterNotReady = 24;

OutputChoice AskOutputChoice(RunState& state) {
    OutputSink screen = ScreenSink(state);
    Bell(state.screen);
    MoveCursor(state.screen, 23, 1);
    WriteText(screen, "If you wish to have a printout make sure your printer is ready");
    EndLine(screen);
    return ParseOutputChoice(Ask(state, "Do you want a <P>rintout,<F>ile,<B>oth, or <N>either (P,f,b,n)"));
}

// The text report: its name is asked at every use; an existing file is replaced.
void WriteTextReport(RunState& state) {
    Bell(state.screen);
    std::string name = Ask(state, "What filename for the TEXT report?)");
    OpenChannel(state.files, kTextReportChannel, name, ChannelMode::Write);
    OutputSink file = FileSink(state, kTextReportChannel);
    WriteSummaryTable(file);
    CloseChannel(state.files, kTextReportChannel);
}

void PrintTable(RunState& state) {
    OutputSink printer = PrinterSink(state);
    WriteSummaryTable(printer);
    PrinterEndTable(state);
    Bell(state.screen);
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
            FailureStop(state, f.number);  // its lines, then back to the choice
        }
    }
    WriteReportFile(state);
}

}  // namespace peld
