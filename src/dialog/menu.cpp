/*
 * Repeats the main menu until the answer is R or L, then asks for the file's name; a separate
 * question decides on another cycle.
 */
#include "dialog/menu.h"

#include "console/console_sinks.h"
#include "dialog/ask.h"
#include "dialog/questions.h"
#include "text/upper_case.h"

namespace peld {

MenuAnswer AskMainMenu(Screen& screen, Keyboard& keyboard) {
    ScreenSink out(screen);
    for (;;) {
        WriteText(out, "Do not process any logs once a report has been processed.");
        EndLine(out);
        std::string answer = UpperCase(Ask(screen, keyboard, kAskMenu));
        // Only the menu letter is upper-cased; the file name keeps the case that Ask returned.
        if (answer == "R") return {MenuChoice::Report, Ask(screen, keyboard, kAskReportFile)};
        if (answer == "L") return {MenuChoice::Log, Ask(screen, keyboard, kAskLogFile)};
    }
}

bool AskAnotherCycle(Screen& screen, Keyboard& keyboard) {
    return UpperCase(Ask(screen, keyboard, kAskAnotherCycle)) == "Y";
}

}  // namespace peld
