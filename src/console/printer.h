// The printer (LPT1 of the original system): a print spooler command, a command
// of the operator's, or a device or file path, named by PELD_PRINTER.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace peld {

struct Screen;

// The device name of every printer failure.
inline constexpr const char* kPrinterDevice = "LPT1";

struct Printer {
    int fd = -1;        // the open destination
    pid_t pid = -1;     // the spooler or command, while a job is open
    bool is_command = false;
    int column = 1;     // printed characters on the current line, plus one
    std::string out;    // bytes not yet sent
};

// Sends printed bytes; the printer ends a line by itself after the 80th
// printable character. A failure names the device LPT1 and leaves the printer
// closed. Ctrl-C while the destination holds up a write ends the program with
// "*Break*" on the screen.
void PrinterWrite(Printer& printer, Screen& screen, std::string_view bytes);
void PrinterLineEnd(Printer& printer, Screen& screen);
// Ends the table: sends what is waiting and closes a spooler job.
void PrinterEndTable(Printer& printer, Screen& screen);
// Closes everything without failing (end of the run, a failure elsewhere).
void PrinterShutdown(Printer& printer);

}  // namespace peld
