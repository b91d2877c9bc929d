// The questions the run asks, each in one place. A batch run answers them by
// their text, so the askers and the batch answers share these.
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

#include <string_view>

namespace peld {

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

}  // namespace peld
