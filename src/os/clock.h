// The program's one clock: milliseconds of a monotonic clock, for the screen's
// flushes, the progress line's redraws and the waits on the print command.
#pragma once

namespace peld {

// Milliseconds since some fixed point; never goes back. Coarse (a few ms).
long long MonotonicMs() noexcept;

// Sleeps `ms` milliseconds, or less when a signal comes.
void SleepMs(int ms) noexcept;

}  // namespace peld
