// What the signal handlers tell the rest of the program.
#pragma once

#include <string>
#include <vector>

namespace peld {

// What the signal handlers note (async-signal-safe; a test may stand in for
// the signal with them): the program was continued after a stop (the screen
// is drawn again), the terminal changed its size (the screen is drawn again
// at the next flush, also while a question waits), or Ctrl-C was typed (the
// program ends with "*Break*" at the question that waits, or at the next
// screen output during long work, or while the printer holds up a write or
// its job).
void NoteResumed() noexcept;
void NoteResized() noexcept;
void NoteBreak() noexcept;

// The terminal hung up (SIGHUP): a waiting question ends as if the answers ran out.
bool InputHungUp() noexcept;
// True once after NoteResumed, NoteResized, NoteBreak.
bool TakeResumed() noexcept;
bool TakeResized() noexcept;
bool TakeBreak() noexcept;
// Whether a continue, a resize or a break waits to be taken, without taking
// it: a read that the signal cut short hands it to the code that acts on it.
bool ResumeWaiting() noexcept;
bool ResizeWaiting() noexcept;
bool BreakWaiting() noexcept;

// The signals whose default action ends the program, other than the faults
// of the program itself (SIGSEGV and its kin) and SIGINT and SIGHUP, which the
// run answers in ways of its own: SIGTERM, SIGQUIT, SIGUSR1, SIGALRM, ... and
// the real-time signals.
std::vector<int> EndingSignals();

// The two ways the program answers signals, installed here and nowhere else.
// Both ignore SIGPIPE (a reader that went away fails the write with EPIPE) and
// SIGXFSZ (a write past the file size limit fails with EFBIG and reaches the
// error stop instead of killing the program).

// What the interactive run's terminal needs from the handlers: every call is
// async-signal-safe.
struct TerminalHandlers {
    void (*put_back)() = nullptr;  // the terminal in the mode it had before the run
    void (*retake)() = nullptr;    // after a stop, the terminal in the run's mode again
    bool stop = false;             // the run changed the terminal: answer SIGTSTP
    bool resize = false;           // the run draws the picture: answer SIGWINCH
};

// The commands that draw no screen and wait on nothing (check, export, page),
// and every command until it installs its own: an ending signal removes the
// temporary files named below and ends the program by its default action.
// Installed first thing in main, before any file is made.
void InstallEndingSignals();

// The interactive run: every ending signal (and the faults of the program
// itself) puts the terminal back and then ends the program by its default
// action; SIGHUP is InputHungUp, SIGINT NoteBreak, SIGWINCH NoteResized, and a
// stop puts the terminal back, stops, and takes it again (NoteResumed). An
// ending signal noted under the unwinding policy before this is acted on now.
void InstallTerminalSignals(const TerminalHandlers& terminal);

// Every command beside the interactive program: an ending signal, SIGINT or
// SIGHUP is noted (EndingSignal) and taken as Ctrl-C (NoteBreak), so the
// command unwinds at its next step, closes its files and removes what it
// made, and then ends with 128 + the signal. Installed before any file is made.
void InstallUnwindingSignals();

// The signal noted under the unwinding policy; 0 when none came.
int EndingSignal() noexcept;

// A temporary file that holds new content until it is renamed over its
// target: while it is named here, an ending signal that ends the program at
// once removes it first, so no temporary file outlives the program. Returns
// the slot (-1 when all are taken or the name is too long: then the file is
// not removed by a signal); the slot is given back once the file is renamed or
// removed. At most kTempFileSlots at a time.
inline constexpr int kTempFileSlots = 4;
int NameTempFile(const std::string& path) noexcept;
void ForgetTempFile(int slot) noexcept;

// Holds the ending signals, SIGINT and SIGHUP for its lifetime (they wait,
// blocked) and lets them through at its end, where their handlers run: for a
// step that must not be cut in two, such as putting a report file and its
// history in place.
class EndingSignalsHeld {
public:
    EndingSignalsHeld();
    ~EndingSignalsHeld();
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

private:
    unsigned char saved_[128];  // the signal mask before, a sigset_t
};

}  // namespace peld
