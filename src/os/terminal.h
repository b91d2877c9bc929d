// The terminal, seen from the program: its input mode (held here alone, so
// that the signal handlers and the end of the run give back the same mode the
// run found), the keyboard's reads and waits, and the window's size.
#pragma once

#include <cstddef>

namespace peld {

// Puts the terminal on `fd` in raw input for the line editor (keys one by
// one, no echo, no flow control; Ctrl-C and Ctrl-Z still signal) and keeps its
// own mode to give back. Keys typed before are kept. False, nothing changed,
// when `fd` is no terminal or refuses the mode.
bool TakeRawInput(int fd) noexcept;
// Gives the terminal its own mode back once the output has drained (a signal
// in the wait does not leave it raw); nothing when raw input was not taken.
void GiveBackInput() noexcept;

// For the signal handlers (async-signal-safe, one call each): the terminal's
// own mode back before a stop or an ending signal, and raw input again when
// the program is continued. Nothing when raw input is not held.
void PutBackInputMode() noexcept;
void RetakeRawInput() noexcept;

enum class InputWait { Ready, TimedOut, Interrupted, Failed };
// Waits at most `timeout_ms` for input on `fd`; Interrupted by a signal.
InputWait WaitForInput(int fd, int timeout_ms) noexcept;
// One read of the keyboard (or of the pipe or file in its place): the bytes
// read, 0 at the end, -1 with errno set (EINTR for a signal).
long ReadInput(int fd, char* buf, std::size_t size) noexcept;

// The terminal's window in character cells; false, both left as they were,
// when `fd` does not say.
bool WindowSize(int fd, int& columns, int& rows) noexcept;

}  // namespace peld
