// What the signal handlers tell the rest of the program.
#pragma once

#include <vector>

namespace peld {

// Called from signal handlers, so all are async-signal-safe: the terminal hung
// up (a waiting question ends as if the answers ran out), the program was
// continued after a stop (the screen is drawn again), the terminal changed its
// size (the screen is drawn again at the next flush, also while a question
// waits), or Ctrl-C was typed (the program ends with "*Break*" at the question
// that waits, or at the next screen output during long work, or while the
// printer holds up a write or its job).
void NoteHangUp() noexcept;
void NoteResumed() noexcept;
void NoteResized() noexcept;
void NoteBreak() noexcept;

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
