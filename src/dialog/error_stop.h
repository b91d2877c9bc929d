// The error stop: explains a failure or a processing limit, closes the file
// channels and asks whether to go on at the main menu or end the run.
#pragma once

#include <string>

namespace peld {

struct Console;
struct ErrorState;
struct Failure;
struct Screen;

// Shows the failure's lines and, except for 24, the continue dialog, which
// shows `current_record`, closes the file channels and clears the screen to go
// on at the main menu; an answer of N ends the run (ProgramEnd). The device
// the failure names, if any, is the device name from here on.
void FailureStop(Console& console, ErrorState& errors, const std::string& current_record, const Failure& failure);

// A printer that is not ready (24): the device name and the lines only, with
// nothing closed and nothing asked; the output choice follows.
void PrinterNotReadyStop(Screen& screen, ErrorState& errors, const Failure& failure);

// The record-error screen of the time-out and too-many-records stops, then the
// dialog.
void RecordErrorStop(Console& console, ErrorState& errors, const std::string& current_record,
                     const std::string& stop_text);

}  // namespace peld
