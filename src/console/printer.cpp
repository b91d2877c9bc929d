#include "console/printer.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "console/break_exit.h"
#include "console/screen.h"
#include "errors/failure.h"
#include "errors/failure_numbers.h"
#include "os/file_identity.h"
#include "os/print_process.h"
#include "os/signals.h"
#include "os/system_errors.h"
#include "os/write_all.h"
#include "text/cp437.h"

namespace peld {

namespace {

constexpr int kPrinterColumns = 80;
// How long an abandoned job has to end after it is asked to, before it is killed.
constexpr int kAbandonGraceMs = 1000;
// How long a wait for the job goes before it looks for Ctrl-C again.
constexpr int kBreakLookMs = 50;

// The screen, when there is one, shows the run: a transcript shows what the
// print commands said at once, and Ctrl-C shows "*Break*" on it. Without one
// (a command that prints and shows no run) the caller shows the messages.
bool Transcript(const Screen* screen) { return screen && screen->mode == RenderMode::Transcript; }

[[noreturn]] void Break(Screen* screen) {
    if (screen) ThrowBreak(*screen);
    throw ProgramEnd{0};
}

// Closes the destination's descriptor: a device's, or the job's input, which
// ends the job's data.
void CloseDestination(Printer& p) {
    if (p.is_command)
        ClosePrintInput(p.job);
    else
        ClosePrintDevice(p.fd);
    p.fd = -1;
}

// Keeps what the ended job wrote to its standard error, within the bound. A
// transcript shows it at once, after the screen output before it.
void KeepMessages(Printer& p, Screen* screen) {
    if (p.job.messages_fd < 0) return;
    const std::size_t room = kMaxPrinterMessages - std::min(p.messages.size(), kMaxPrinterMessages);
    bool cut = false;
    std::string text = TakePrintMessages(p.job, room, cut);
    if (cut) p.messages_cut = true;
    if (text.empty()) return;
    p.messages += text;
    if (Transcript(screen)) {
        FlushScreen(*screen);
        ShowPrinterMessages(p);
    }
}

// Ends the job by force (see EndPrintProcess) and keeps what it said.
void Abandon(Printer& p, Screen* screen) {
    CloseDestination(p);
    p.out.clear();
    EndPrintProcess(p.job, kAbandonGraceMs);
    KeepMessages(p, screen);
}

// Waits for the job's command to end: its exit status, or -1. Ctrl-C while it
// waits abandons the job; with `end_on_break` the program then ends with
// "*Break*", otherwise (closing down, where nothing may be thrown) the break
// is noted again for the next question or screen output.
int WaitJob(Printer& p, Screen* screen, bool end_on_break) {
    int status = 0;
    for (;;) {
        if (TakeBreak()) {
            Abandon(p, screen);
            if (end_on_break) Break(screen);
            NoteBreak();
            return -1;
        }
        // A short wait at a time: a Ctrl-C that comes between the look above
        // and the wait is seen within 50 ms, not when the command ends.
        JobState state = WaitPrintProcess(p.job, kBreakLookMs, status);
        if (state == JobState::Running) continue;
        if (state == JobState::Lost) status = -1;
        break;
    }
    KeepMessages(p, screen);
    return status;
}

// Ends an open job or device without reporting anything.
void Drop(Printer& p, Screen* screen) {
    CloseDestination(p);
    if (p.job.pid > 0) WaitJob(p, screen, false);
    p.out.clear();
    KeepMessages(p, screen);
}

// A spooler or command that ended unsuccessfully: one that the shell could not
// find or run (126, 127) is a missing destination, any other is not ready.
int JobFailure(int status) {
    if (ExitedWith(status, 126) || ExitedWith(status, 127)) return kDeviceUnavailable;
    return kPrinterNotReady;
}

[[noreturn]] void Fail(Printer& p, Screen* screen, int number) {
    Drop(p, screen);
    p.column = 1;
    throw Failure{number, kPrinterDevice};
}

// Starts a spooler command (see StartPrintProcess); failing to is 68. A
// missing lp is said on standard error too (at once in a transcript, else
// once the terminal is given back), since 68 alone does not tell why.
void StartCommand(Printer& p, Screen* screen, const char* file, char* const argv[], bool spooler) {
    if (int err = StartPrintProcess(p.job, file, argv, spooler, p.temp_folder); err != 0) {
        if (spooler && err == ENOENT) {
            p.spooler_missing = true;
            if (Transcript(screen)) {
                FlushScreen(*screen);
                ShowPrinterMessages(p);
            }
        }
        Fail(p, screen, kDeviceUnavailable);
    }
    p.fd = p.job.input_fd;
    p.is_command = true;
    p.to_spooler = spooler;
}

// Reaches the destination when the first character is sent.
void Start(Printer& p, Screen* screen) {
    if (p.fd >= 0) return;
    const char* dest = p.destination.c_str();
    if (*dest == '\0') {
        char lp[] = "lp";
        char t[] = "-t";
        std::string title = p.job_title;
        char* plain[] = {lp, nullptr};
        char* named[] = {lp, t, title.data(), nullptr};
        StartCommand(p, screen, "lp", p.job_title.empty() ? plain : named, true);
    } else if (*dest == '|') {
        char sh[] = "sh";
        char c[] = "-c";
        std::string command(dest + 1);
        char* argv[] = {sh, c, command.data(), nullptr};
        StartCommand(p, screen, "/bin/sh", argv, false);
    } else {
        for (;;) {
            int fd = OpenPrintDevice(dest);
            if (fd >= 0) {
                p.fd = fd;
                if (FileIdentity id = IdentifyDescriptor(fd); id.is_regular)
                    p.printed_file = FileId{static_cast<dev_t>(id.device), static_cast<ino_t>(id.inode)};
                break;
            }
            // Missing, a folder, no permission, no such device: none of them
            // can print.
            if (fd != -EINTR) Fail(p, screen, kDeviceUnavailable);
            // An open that waits (a named pipe nobody reads) must not hold off Ctrl-C.
            if (TakeBreak()) Break(screen);
        }
        p.is_command = false;
        p.to_spooler = false;
    }
}

void Send(Printer& p, Screen* screen) {
    // Ctrl-C typed while the table was being made ends it before a write that
    // the printer might hold up.
    if (TakeBreak()) {
        Abandon(p, screen);
        Break(screen);
    }
    std::size_t done = 0;
    // A printer that takes nothing must not hold off Ctrl-C.
    int err = WriteAll(p.fd, p.out.data(), p.out.size(), done, BreakWaiting);
    if (err == EINTR) {
        TakeBreak();
        Abandon(p, screen);
        Break(screen);
    }
    if (err == kWroteNothing) Fail(p, screen, kPrinterNotReady);
    if (err != 0) {
        if (err == EPIPE && p.job.pid > 0) {
            // The job went away: a spooler that failed says so by its
            // status; one that ended well in the middle of a table did not
            // take it all.
            CloseDestination(p);
            int status = WaitJob(p, screen, true);
            if (status >= 0 && !ExitedWith(status, 0)) Fail(p, screen, JobFailure(status));
        }
        Fail(p, screen, PrinterFailure(err));
    }
    p.out.clear();
}

}  // namespace

void UsePrinterSettings(Printer& printer, const Environment& env) {
    printer.destination = env.printer;
    printer.temp_folder = env.temp_folder;
}

namespace {

void Write(Printer& p, Screen* screen, std::string_view bytes) {
    if (bytes.empty()) return;
    Start(p, screen);
    PutOnPaper(p.out, p.column, bytes, p.to_spooler);
    if (p.out.size() >= 4096) Send(p, screen);
}

void LineEnd(Printer& p, Screen* screen) {
    Start(p, screen);
    p.out += "\r\n";
    p.column = 1;
    Send(p, screen);
}

void EndTable(Printer& p, Screen* screen) {
    if (p.fd < 0) return;
    Send(p, screen);
    if (!p.is_command) return;  // a device stays open for the rest of the run
    CloseDestination(p);
    int status = WaitJob(p, screen, true);
    if (status < 0) Fail(p, screen, kDeviceIoError);
    if (!ExitedWith(status, 0)) Fail(p, screen, JobFailure(status));
}

void Shutdown(Printer& p, Screen* screen) {
    Drop(p, screen);
    p.column = 1;
}

}  // namespace

bool PrintsToSpooler(const Printer& printer) { return printer.destination.empty(); }

void PutOnPaper(std::string& out, int& column, std::string_view bytes, bool glyphs) {
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        const bool glyph = glyphs && (c < 32 || c >= 127);
        if (glyph)
            out += Cp437ToUtf8Glyphs(std::string_view(&ch, 1));
        else
            out += ch;
        if ((c >= 32 || glyph) && ++column > kPrinterColumns) {
            out += "\r\n";
            column = 1;
        }
    }
}

void PrinterWritePaper(Printer& p, std::string_view paper) {
    if (paper.empty()) return;
    Start(p, nullptr);
    p.out += paper;
    p.column = 1;
    Send(p, nullptr);
}

bool SaidNoDefaultQueue(std::string_view said) {
    std::string lower(said.substr(0, said.find('\n')));
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("no default destination") != std::string::npos;
}

void PrinterWrite(Printer& p, Screen& screen, std::string_view bytes) { Write(p, &screen, bytes); }
void PrinterLineEnd(Printer& p, Screen& screen) { LineEnd(p, &screen); }
void PrinterEndTable(Printer& p, Screen& screen) { EndTable(p, &screen); }
void PrinterShutdown(Printer& p, Screen& screen) { Shutdown(p, &screen); }

void PrinterWrite(Printer& p, std::string_view bytes) { Write(p, nullptr, bytes); }
void PrinterLineEnd(Printer& p) { LineEnd(p, nullptr); }
void PrinterEndTable(Printer& p) { EndTable(p, nullptr); }
void PrinterShutdown(Printer& p) { Shutdown(p, nullptr); }

void ShowPrinterMessages(Printer& printer) {
    if (printer.messages.empty() && !printer.messages_cut && !printer.spooler_missing) return;
    std::string text = std::move(printer.messages);
    if (!text.empty() && text.back() != '\n') text += '\n';
    if (printer.messages_cut) text += "peld: more of what the print command wrote was left out\n";
    if (printer.spooler_missing) text += kNoSpoolerText;
    printer.messages.clear();
    printer.messages_cut = false;
    printer.spooler_missing = false;
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

}  // namespace peld
