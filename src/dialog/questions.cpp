/*
 * Puts the run's questions on the text screen and turns the typed answers into menu choices, file
 * names or a yes. Each asker returns its answer to the caller and keeps nothing between calls, so
 * the order of the questions is the caller's. File names go back as Ask gives them, neither
 * upper-cased nor checked here. EraseTempLogs is the one that also acts on its answer.
 */
#include "dialog/questions.h"

#include <vector>

#include "console/console_sinks.h"
#include "console/printer.h"
#include "console/progress_display.h"
#include "console/screen.h"
#include "dialog/ask.h"
#include "errors/failure.h"
#include "errors/failure_numbers.h"
#include "ingest/temp_log_names.h"
#include "os/file_channel.h"
#include "text/upper_case.h"

namespace peld {

namespace {

// Leaves its colours set: the caller has to choose new ones before it writes ordinary text.
void BarLine(Screen& screen, int fg, int bg, const char* text) {
    SetColours(screen, fg, bg);
    ScreenSink out(screen);
    WriteText(out, text);
    EndLine(out);
}

}  // namespace

std::string ShowStartScreen(Screen& screen, Keyboard& keyboard) {
    ClearScreen(screen);
    // Run-wide state starts empty: every part of the run starts at zero, the
    // line buffer among them.
    ClearScreen(screen);
    BarLine(screen, 1, 7, " PELD LOG PROCESSOR FOR VORN LOGS        Ver 2.12                       ");
    BarLine(screen, 4, 11, " Reports compatable with ver 1.30 for KELVADOR logs.                    ");
    BarLine(screen, 4, 7, " WARNING - RUN IN SUB-DIRECTORY WITH ONLY THE LOG FILE AND THIS PROGRAM ");
    SetColours(screen, 10, 0);
    Bell(screen);
    ScreenSink out(screen);
    WriteText(out, " NOTE - THIS IS A DISK INTENSIVE PROGRAM. YOU MUST HAVE AT LEAST DOUBLE THE");
    EndLine(out);
    WriteText(out, " FREE SPACE AS THE LOG YOU PLAN TO ANALYZE, IN A SEPARATE SUB-DIRECTORY.   ");
    EndLine(out);
    return Ask(screen, keyboard, kAskOutputFile);
}

// An answer other than R or L writes the notice and asks again, so there is no way out without a
// choice. The file name is asked only once the letter is accepted.
MenuAnswer AskMainMenu(Screen& screen, Keyboard& keyboard) {
    ScreenSink out(screen);
    for (;;) {
        WriteText(out, "Do not process any logs once a report has been processed.");
        EndLine(out);
        std::string answer = UpperCase(Ask(screen, keyboard, kAskMenu));
        if (answer == "R") return {MenuChoice::Report, Ask(screen, keyboard, kAskReportFile)};
        if (answer == "L") return {MenuChoice::Log, Ask(screen, keyboard, kAskLogFile)};
    }
}

bool AskAnotherCycle(Screen& screen, Keyboard& keyboard) {
    return UpperCase(Ask(screen, keyboard, kAskAnotherCycle)) == "Y";
}

// None means that no further log comes; an empty name typed after Y is still a value, so callers
// test the optional and not the string.
std::optional<std::string> AskAnotherLog(Screen& screen, Keyboard& keyboard) {
    if (UpperCase(Ask(screen, keyboard, kAskAnotherLog)) != "Y") return std::nullopt;
    ClearScreen(screen);
    return Ask(screen, keyboard, kAskLogFile);
}

std::optional<std::string> AskAnotherReport(Screen& screen, Keyboard& keyboard) {
    // The row is set before Ask, so that the question appears there.
    MoveToAnotherReportRow(screen);
    if (UpperCase(Ask(screen, keyboard, kAskAnotherReportFile)) != "Y") return std::nullopt;
    ClearScreen(screen);
    return Ask(screen, keyboard, kAskNextReportFile);
}

void EraseTempLogs(Screen& screen, Keyboard& keyboard, FileChannels& files, const Printer& printer,
                   const std::string& own_executable) {
    ScreenSink out(screen);
    WriteText(out, " WARNING -  the next step will erase ALL files in this SUB-directory with ");
    EndLine(out);
    WriteText(out, "            no filename EXTENSION. Failure to erase temp logs will make   ");
    EndLine(out);
    WriteText(out, "            the next report processed inaccurate.");
    EndLine(out);
    std::string answer = Ask(screen, keyboard, kAskErase);
    // Only n or N alone keeps the files. An empty line erases, and so does "no", which becomes NO
    // and differs from N.
    if (UpperCase(answer) == "N") return;
    std::vector<std::string> names = ErasableFiles(files, own_executable, printer.printed_file);
    // Nothing to erase counts as a failure (53) and leaves by the throw, so the caller must be
    // ready to catch it.
    if (names.empty()) throw Failure{kFileNotFound};
    for (const std::string& name : names) DeleteFile(files, name);
}

}  // namespace peld
