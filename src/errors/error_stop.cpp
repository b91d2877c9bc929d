/*
 * Explains a failure or a processing limit and asks whether the run goes on. FailureStop and
 * RecordErrorStop both write the explaining lines and then enter ContinueDialog, except that
 * failure 24 returns before it. The handling flag in the shared error state is set by FailureStop,
 * and a failure arriving while it is set ends the program instead of opening a second dialog.
 */
#include "errors/error_stop.h"

#include <cstdint>
#include <cstdio>

#include "app/run_state.h"
#include "console/ask.h"
#include "console/output_sink.h"
#include "console/progress_display.h"
#include "errors/failure.h"

namespace peld {

namespace {

void Line(OutputSink& screen, const char* text) {
    WriteText(screen, text);
    EndLine(screen);
}

// The lines that explain failure n.
void FailureLines(RunState& state, int n) {
    OutputSink screen = ScreenSink(state.console.screen);
    switch (n) {
        case 7:
            Line(screen, "PROGRAM OUT OF MEMORY, TRY SPLITING LOG FILE OR");
            Line(screen, "CONTACT PROGRAMMER");
            break;
        case 9: Line(screen, "TOO MANY STATIONS (SUBSCRIPT OUT OF RANGE)"); break;
        case 24:
            Line(screen, " LPT1: OUT OF PAPER OR NOT TURNED ON ");
            EndLine(screen);
            break;
        case 27: Line(screen, " PRINTER NOT AVAILABLE"); break;
        case 52: Line(screen, " BAD FILE NUMBER "); break;
        case 53: Line(screen, " FILE NOT FOUND "); break;
        case 54: Line(screen, " BAD FILE MODE "); break;
        case 55: Line(screen, " FILE ALREADY OPEN "); break;
        case 57: Line(screen, " DEVICE IN/OUT ERROR "); break;
        case 68: Line(screen, " DEVICE UNAVAILABLE "); break;
        // Numbers without a case land here, 61 for example, and so does the 0 that RecordErrorStop
        // passes when no failure is being handled.
        default:
            WriteText(screen, " CAUSE NOT KNOWN, ERROR NUMBER IS ");
            WriteInteger(screen, static_cast<std::int16_t>(n));
            EndLine(screen);
            WriteText(screen, " DEVICE NAME IS ");
            WriteText(screen, state.errors.device_name);
            EndLine(screen);
            break;
    }
}

// A failure met while a failure is being handled ends the program at once.
[[noreturn]] void FailureInsideStop(RunState& state, int n) {
    FlushScreen(state.console.screen);
    std::fprintf(stderr, "peld: failure %d while handling failure %d; ending\n", n, state.errors.failure_number);
    throw ProgramEnd{1};
}

}  // namespace

StopOutcome FailureStop(RunState& state, const Failure& failure) {
    const int number = failure.number;
    // A failure without a device keeps the earlier name: after one that named LPT1, a later file
    // failure still shows LPT1.
    if (!failure.device.empty()) state.errors.device_name = failure.device;
    // Tested before failure_number is overwritten, so the message on stderr can give both the new
    // number and the one being handled.
    if (state.errors.handling) FailureInsideStop(state, number);
    state.errors.handling = true;
    state.errors.failure_number = number;
    try {
        FailureLines(state, number);
        // This way out skips ContinueDialog, which would otherwise reset the error state, so the
        // reset is done here. No channel is closed and no question asked.
        if (number == 24) {
            state.errors.failure_number = 0;
            state.errors.handling = false;
            return StopOutcome::ToOutputChoice;
        }
        // An answer of N leaves as ProgramEnd, which the catch below does not take; only a Failure
        // inside the dialog is turned into status 1.
        ContinueDialog(state);
    } catch (const Failure& f) {
        FailureInsideStop(state, f.number);
    }
    return StopOutcome::ToMenu;
}

void RecordErrorStop(RunState& state, const std::string& stop_text) {
    OutputSink screen = ScreenSink(state.console.screen);
    Bell(state.console.screen);
    MoveToMessageRow(state.console.screen);
    WriteText(screen, "Last record inputed -->");
    WriteText(screen, state.current_record);
    WriteText(screen, "<--");
    EndLine(screen);
    Line(screen, "THE FOLLOWING RECORD HAS AN ERROR IN IT......");
    Line(screen, stop_text.c_str());
    Line(screen, "CAUTION - If records have been read in from a defective file");
    Line(screen, "          calculations could be incorrect.");
    FailureLines(state, state.errors.failure_number);
    ContinueDialog(state);
}

void ContinueDialog(RunState& state) {
    OutputSink screen = ScreenSink(state.console.screen);
    WriteInteger(screen, static_cast<std::int16_t>(state.errors.failure_number));
    NextZone(screen);
    WriteText(screen, state.errors.device_name);
    EndLine(screen);
    Line(screen, "RECORD BEING PROCESSED------");
    WriteText(screen, state.current_record);
    EndLine(screen);
    std::string answer = Ask(state.console.screen, state.console.keyboard, "AN ERROR HAS OCCURRED. DO YOU WISH TO CONTINUE? (Y/N)");
    // Closed before the answer is looked at, so the channels are shut whether the run ends or goes
    // on.
    CloseAllChannels(state.console.files);
    if (UpperCase(answer) == "N") throw ProgramEnd{0};
    ClearScreen(state.console.screen);
    state.errors.failure_number = 0;
    state.errors.handling = false;
}

}  // namespace peld
