#include "dialog/error_stop.h"

#include <cstdint>
#include <cstdio>

#include "console/console.h"
#include "console/console_sinks.h"
#include "console/progress_display.h"
#include "dialog/ask.h"
#include "dialog/questions.h"
#include "errors/failure.h"
#include "errors/failure_numbers.h"
#include "errors/failure_text.h"
#include "text/upper_case.h"

namespace peld {

namespace {

void Line(OutputSink& screen, const char* text) {
    WriteText(screen, text);
    EndLine(screen);
}

// The lines that explain failure n: the table's screen lines, else that the
// cause is not known, with the number and the device name.
void FailureLines(Screen& s, const ErrorState& errors, int n) {
    ScreenSink screen(s);
    const FailureWords* entry = FindFailureWords(n);
    if (entry != nullptr && !entry->screen_lines.empty()) {
        std::string_view lines = entry->screen_lines;
        for (std::size_t end = lines.find('\n'); end != std::string_view::npos; end = lines.find('\n')) {
            if (end > 0) WriteText(screen, lines.substr(0, end));
            EndLine(screen);
            lines.remove_prefix(end + 1);
        }
        return;
    }
    WriteText(screen, " CAUSE NOT KNOWN, ERROR NUMBER IS ");
    WriteInteger(screen, static_cast<std::int16_t>(n));
    EndLine(screen);
    WriteText(screen, " DEVICE NAME IS ");
    WriteText(screen, errors.device_name);
    EndLine(screen);
}

// A failure met while a failure is being handled ends the program at once.
[[noreturn]] void FailureInsideStop(Screen& screen, const ErrorState& errors, int n) {
    FlushScreen(screen);
    std::fprintf(stderr, "peld: failure %d while handling failure %d; ending\n", n, errors.failure_number);
    throw ProgramEnd{1};
}

// The handling of a failure begins: the device it names becomes the device
// name; a failure while another is handled ends the program.
void BeginHandling(Screen& screen, ErrorState& errors, const Failure& failure) {
    if (!failure.device.empty()) errors.device_name = failure.device;
    if (errors.handling) FailureInsideStop(screen, errors, failure.number);
    errors.handling = true;
    errors.failure_number = failure.number;
    // A printer failure concerns its device (LPT1), a file failure its file.
    errors.last_stop = ErrorState::Stop{
        failure.number, failure.subject.empty() ? failure.device : failure.subject, {}, failure.system_error};
}

void EndHandling(ErrorState& errors) {
    errors.failure_number = 0;
    errors.handling = false;
}

// Failure number, device name, the record being processed and the question.
void ContinueDialog(Console& console, ErrorState& errors, const std::string& current_record) {
    ScreenSink screen(console.screen);
    WriteInteger(screen, static_cast<std::int16_t>(errors.failure_number));
    NextZone(screen);
    WriteText(screen, errors.device_name);
    EndLine(screen);
    Line(screen, "RECORD BEING PROCESSED------");
    WriteText(screen, current_record);
    EndLine(screen);
    std::string answer = Ask(console.screen, console.keyboard, kAskContinue);
    CloseAllChannels(console.files);
    if (UpperCase(answer) == "N") throw ProgramEnd{0};
    ClearScreen(console.screen);
    EndHandling(errors);
}

}  // namespace

void FailureStop(Console& console, ErrorState& errors, const std::string& current_record, const Failure& failure) {
    if (failure.number == kPrinterNotReady) {
        PrinterNotReadyStop(console.screen, errors, failure);
        return;
    }
    BeginHandling(console.screen, errors, failure);
    try {
        FailureLines(console.screen, errors, failure.number);
        ContinueDialog(console, errors, current_record);
    } catch (const Failure& f) {
        FailureInsideStop(console.screen, errors, f.number);
    }
}

void PrinterNotReadyStop(Screen& screen, ErrorState& errors, const Failure& failure) {
    BeginHandling(screen, errors, failure);
    FailureLines(screen, errors, failure.number);
    EndHandling(errors);
}

void RecordErrorStop(Console& console, ErrorState& errors, const std::string& current_record,
                     const std::string& stop_text) {
    errors.last_stop = ErrorState::Stop{errors.failure_number, {}, stop_text};
    ScreenSink screen(console.screen);
    Bell(console.screen);
    MoveToMessageRow(console.screen);
    WriteText(screen, "Last record inputed -->");
    WriteText(screen, current_record);
    WriteText(screen, "<--");
    EndLine(screen);
    Line(screen, "THE FOLLOWING RECORD HAS AN ERROR IN IT......");
    Line(screen, stop_text.c_str());
    Line(screen, "CAUTION - If records have been read in from a defective file");
    Line(screen, "          calculations could be incorrect.");
    FailureLines(console.screen, errors, errors.failure_number);
    ContinueDialog(console, errors, current_record);
}

}  // namespace peld
