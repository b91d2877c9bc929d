// The printer (LPT1 of the original system): a print spooler command, a command
// of the operator's, or a device or file path, named by PELD_PRINTER.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "os/environment.h"
#include "os/file_channel.h"
#include "os/print_process.h"

namespace peld {

struct Screen;

// The device name of every printer failure.
inline constexpr const char* kPrinterDevice = "LPT1";

// What is kept of the print commands' standard error over the run.
inline constexpr std::size_t kMaxPrinterMessages = 4096;

struct Printer {
    // Where the table goes (PELD_PRINTER, see os/environment.h), and the
    // folder of the file that keeps what print commands say (TMPDIR): set by
    // whoever makes the printer (UsePrinterSettings).
    std::string destination;
    std::string temp_folder = kDefaultTempFolder;
    int fd = -1;       // the open destination: a device, or the job's input
    PrintProcess job;  // the spooler or command, while a job is open
    // The regular file the printer was pointed at (PELD_PRINTER naming a
    // file), once it has been opened: the operator's, which the erase step keeps.
    FileId printed_file;
    bool is_command = false;
    // The name of the spooler's job (lp -t); empty leaves the naming to lp,
    // as the interactive run does. A command or a device has no job name.
    std::string job_title;
    // The job goes to the lp spooler, whose text filter reads UTF-8 and
    // expands tabs: each byte that is no printable ASCII is sent as the UTF-8
    // of its code page 437 glyph, one column each, so that no row shifts. A
    // device or a command of the operator's gets the bytes as they are.
    bool to_spooler = false;
    // No lp command was found on PATH: said with the print command's messages.
    bool spooler_missing = false;
    int column = 1;   // printed characters on the current line, plus one
    std::string out;  // bytes not yet sent
    // What the print commands wrote to their standard error and has not been
    // shown yet (at most kMaxPrinterMessages bytes; `messages_cut` when more
    // was written).
    std::string messages;
    bool messages_cut = false;
};

// The destination and the messages' folder as the environment gives them.
void UsePrinterSettings(Printer& printer, const Environment& env);

// Sends printed bytes; the printer ends a line by itself after the 80th
// printable character. A failure names the device LPT1 and leaves the printer
// closed. Ctrl-C while the destination holds up a write ends the program with
// "*Break*" on the screen.
void PrinterWrite(Printer& printer, Screen& screen, std::string_view bytes);
void PrinterLineEnd(Printer& printer, Screen& screen);
// Ends the table: sends what is waiting and closes a spooler job. Ctrl-C while
// it waits for the job to end abandons the job and ends the program.
void PrinterEndTable(Printer& printer, Screen& screen);
// Closes everything without failing (end of the run, a failure elsewhere). In
// transcript mode what the job said follows the screen output at once.
void PrinterShutdown(Printer& printer, Screen& screen);
// The same for a command that prints and shows no run: Ctrl-C ends the
// program without "*Break*", and what the print commands said stays in
// `messages` (and the two flags) for the caller to show.
void PrinterWrite(Printer& printer, std::string_view bytes);
void PrinterLineEnd(Printer& printer);
void PrinterEndTable(Printer& printer);
void PrinterShutdown(Printer& printer);

// Whether the table goes to the lp spooler (PELD_PRINTER empty), which takes
// the glyphs of the bytes that are no printable ASCII (see `to_spooler`).
bool PrintsToSpooler(const Printer& printer);

// What the printer makes of printed characters on their way to the paper:
// each is appended to `out`, as its glyph when `glyphs` (the spooler's form),
// and a line is ended after the 80th printable character, `column` counting
// them. The printer writes through it; a command that must know the printed
// lines before it prints them (pages) puts them on paper in memory with it.
void PutOnPaper(std::string& out, int& column, std::string_view bytes, bool glyphs);
// Sends bytes that PutOnPaper made (with whole lines, and form feeds between
// pages) as they are; the printer's column is 1 after them. Fails as
// PrinterWrite does; for a command that shows no run.
void PrinterWritePaper(Printer& printer, std::string_view paper);

// lp found no queue to print on: none named by PRINTER or LPDEST and no
// default set, as lp's first line says (CUPS: "lp: Error - No default
// destination."; older ones "no default destination available").
bool SaidNoDefaultQueue(std::string_view said);
inline constexpr const char* kNoDefaultQueueText =
    "no default print queue: set PRINTER or LPDEST to a queue, or make one the default with lpadmin -d QUEUE";

// The line that says lp was not found.
inline constexpr const char* kNoSpoolerText =
    "peld: no lp command on PATH: install a print spooler, or set PELD_PRINTER\n";

// Writes what the print commands said to standard error and forgets it; at the
// end of the run, once the terminal is given back. In transcript mode it is
// written as soon as a job ends.
void ShowPrinterMessages(Printer& printer);

}  // namespace peld
