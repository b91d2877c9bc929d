// The error stop: explains a failure or a processing limit, closes the file
// channels and asks whether to go on at the main menu or end the run.
#pragma once

#include <string>

namespace peld {

struct Failure;
struct RunState;

enum class StopOutcome {
    ToMenu,          // the operator chose to continue: the main menu follows
    ToOutputChoice,  // the printer was not ready: the output choice follows
};

// Shows the failure's lines and, except for 24, the continue dialog. An answer
// of N ends the run (ProgramEnd). The device the failure names, if any, is
// the device name from here on.
StopOutcome FailureStop(RunState& state, const Failure& failure);

// The record-error screen of the time-out and too-many-records stops, then the
// dialog.
void RecordErrorStop(RunState& state, const std::string& stop_text);

// Failure number, device name, the record being processed and the question.
void ContinueDialog(RunState& state);

}  // namespace peld
