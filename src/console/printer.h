// The printer (LPT1 of the original system): a print spooler command, a command
// of the operator's, or a device or file path, named by PELD_PRINTER.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace peld {

struct RunState;

struct Printer {
    int fd = -1;        // the open destination
    pid_t pid = -1;     // the spooler or command, while a job is open
    bool is_command = false;
    int column = 1;     // printed characters on the current line, plus one
    std::string out;    // bytes not yet sent
};

// Sends printed bytes; the printer ends a line by itself after the 80th
// printable character. Failures set the device name to LPT1.
void PrinterWrite(RunState& state, std::string_view bytes);
void PrinterLineEnd(RunState& state);
// Ends the table: sends what is waiting and closes a spooler job.
void PrinterEndTable(RunState& state);
// Closes everything without failing (end of the run, a failure elsewhere).
void PrinterShutdown(RunState& state);

}  // namespace peld
