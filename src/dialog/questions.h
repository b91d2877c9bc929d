// The questions the run asks, each in one place, and the askers that put them
// on the screen. A batch run answers them by their text, so the askers and the
// batch answers share these.
//
// The order in which a run asks them (batch/batch_answers follows it):
//   kAskOutputFile                      once, on the start screen
//   each cycle:
//     kAskMenu, then kAskLogFile or kAskReportFile
//     after each log:     kAskAnotherLog, and kAskLogFile on Y
//     after each report:  kAskAnotherReportFile, and kAskNextReportFile on Y
//     kAskOutputChoice                  again after a printer that was not ready
//     kAskTextReportFile                for F and B
//     kAskAnotherCycle                  back to the menu on Y
//   kAskErase                           at the end of the run
//   kAskContinue                        after an error stop, whenever it comes
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace peld {

struct FileChannels;
struct Keyboard;
struct Printer;
struct Screen;

inline constexpr std::string_view kAskOutputFile = "Please enter OUTPUT filename ";
inline constexpr std::string_view kAskMenu = "Do you wish to input a <R>eport or <L>og? (R/L) ";
inline constexpr std::string_view kAskReportFile = " Please enter REPORT Filename. ";
inline constexpr std::string_view kAskLogFile = " Please enter LOG Filename. ";
inline constexpr std::string_view kAskAnotherLog = "DO YOU WISH TO PROCESS ANOTHER LOG? ";
inline constexpr std::string_view kAskAnotherReportFile = "ANOTHER ? (y/N)";
inline constexpr std::string_view kAskNextReportFile = " Please enter next REPORT Filename ";
inline constexpr std::string_view kAskOutputChoice = "Do you want a <P>rintout,<F>ile,<B>oth, or <N>either (P,f,b,n)";
inline constexpr std::string_view kAskTextReportFile = "What filename for the TEXT report?)";
inline constexpr std::string_view kAskAnotherCycle = "DO YOU WISH TO PROCESS ANOTHER REPORT? ";
inline constexpr std::string_view kAskErase = " DO YOU WANT TO ERASE TEMP LOGS (ERASE *. ) Y/n ";
inline constexpr std::string_view kAskContinue = "AN ERROR HAS OCCURRED. DO YOU WISH TO CONTINUE? (Y/N)";

// Shows the start-up screen and returns the name of the report file.
std::string ShowStartScreen(Screen& screen, Keyboard& keyboard);

// The main menu.
enum class MenuChoice { Report, Log };

struct MenuAnswer {
    MenuChoice choice;
    std::string file_name;
};

// Asks until the answer is R or L (either case, blanks around it), then the
// first file's name.
MenuAnswer AskMainMenu(Screen& screen, Keyboard& keyboard);

// The questions that follow each log or report file read: whether another
// comes, and its name.
// "DO YOU WISH TO PROCESS ANOTHER LOG? ": the next log's name, or none.
std::optional<std::string> AskAnotherLog(Screen& screen, Keyboard& keyboard);
// "ANOTHER ? (y/N)" on row 21: the next report's name, or none.
std::optional<std::string> AskAnotherReport(Screen& screen, Keyboard& keyboard);

// "DO YOU WISH TO PROCESS ANOTHER REPORT? ": true for Y.
bool AskAnotherCycle(Screen& screen, Keyboard& keyboard);

// The end-of-run dialog that erases the temp logs: every regular file without
// an extension in the folder of the temp logs (the current folder, or the work
// folder), except the operator's own files that the run read or wrote. Asks,
// then erases; never a file open on a channel, nor `own_executable` (the
// running program, empty when unknown), nor the file the printer wrote to.
void EraseTempLogs(Screen& screen, Keyboard& keyboard, FileChannels& files, const Printer& printer,
                   const std::string& own_executable);

}  // namespace peld
