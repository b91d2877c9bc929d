// The printer's destinations as the system has them. The print command's process: the spooler (`lp`) or a command of the
// operator's run by /bin/sh, with a pipe to its standard input and its
// standard error kept in an unlinked temporary file. What the printed bytes
// mean, and which failure a job's end gives, is the printer's (console/printer).
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace peld {

struct PrintProcess {
    pid_t pid = -1;        // while a job is open; it leads a process group of its own
    int input_fd = -1;     // the pipe to its standard input, until the job's data ends
    int messages_fd = -1;  // its standard error: a temporary file, already unlinked
};

// Starts `file` with `argv` (found on PATH when `search_path`). It runs in a
// process group of its own, so that a job that is abandoned can be ended whole
// and Ctrl-C at the terminal reaches this program alone; it starts with
// SIGPIPE and SIGXFSZ at their defaults. This program ignores SIGPIPE from now
// on: a command that goes away shows as EPIPE on the pipe. Returns 0, or the
// errno of what could not be made or started (nothing is left open then).
// What it says goes to an unnamed file in `temp_folder`.
int StartPrintProcess(PrintProcess& job, const char* file, char* const argv[], bool search_path,
                      const std::string& temp_folder);

// Ends the job's data: its standard input is closed.
void ClosePrintInput(PrintProcess& job);

enum class JobState { Running, Ended, Lost };

// Looks whether the command has ended, waiting at most `wait_ms`: Ended with
// its wait status in `status` (the job is reaped, its pid -1), Running, or
// Lost when it cannot be waited for (pid -1 too).
JobState WaitPrintProcess(PrintProcess& job, int wait_ms, int& status);

// Ends the job by force: its process group (the command and whatever it
// started) is asked to end with SIGTERM and killed with SIGKILL when it takes
// no notice within `grace_ms`. The command is reaped either way; its input is
// closed first.
void EndPrintProcess(PrintProcess& job, int grace_ms);

// What the ended job wrote to its standard error, at most `max` bytes, and
// whether there was more (`cut`). The file is closed; empty when none was kept.
std::string TakePrintMessages(PrintProcess& job, std::size_t max, bool& cut);

// Opens a printer device or file for appending (never as the controlling
// terminal). Returns the descriptor, or -errno; an open that waits (a named
// pipe nobody reads) returns -EINTR when a signal comes.
int OpenPrintDevice(const char* path);
// Closes a descriptor of the printer's (a device, or a job's input).
void ClosePrintDevice(int& fd);

// A wait status: the command exited with `code`.
bool ExitedWith(int status, int code);

}  // namespace peld
