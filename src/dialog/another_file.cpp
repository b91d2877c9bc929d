/*
 * Two yes/no questions that take everything but y or Y as no, and on yes clear the screen before
 * asking for the next file's name.
 */
#include "dialog/another_file.h"

#include "console/progress_display.h"
#include "console/screen.h"
#include "dialog/ask.h"
#include "dialog/questions.h"
#include "text/upper_case.h"

namespace peld {

std::optional<std::string> AskAnotherLog(Screen& screen, Keyboard& keyboard) {
    if (UpperCase(Ask(screen, keyboard, kAskAnotherLog)) != "Y") return std::nullopt;
    ClearScreen(screen);
    return Ask(screen, keyboard, kAskLogFile);
}

std::optional<std::string> AskAnotherReport(Screen& screen, Keyboard& keyboard) {
    // Ask writes wherever the cursor stands, so the row is set first.
    MoveToAnotherReportRow(screen);
    if (UpperCase(Ask(screen, keyboard, kAskAnotherReportFile)) != "Y") return std::nullopt;
    ClearScreen(screen);
    return Ask(screen, keyboard, kAskNextReportFile);
}

}  // namespace peld
