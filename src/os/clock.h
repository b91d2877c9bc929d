// The program's one clock: milliseconds of a monotonic clock, for the screen's
// flushes, the progress line's redraws and the waits on the print command; and
// the time of day, for what a page says of when it was made.
#pragma once

#include <string>

namespace peld {

// Milliseconds since some fixed point; never goes back. Coarse (a few ms).
long long MonotonicMs() noexcept;

// Sleeps `ms` milliseconds, or less when a signal comes.
void SleepMs(int ms) noexcept;

// Seconds since 1970 by the system's clock.
long long WallClockSeconds() noexcept;
// `seconds` since 1970 as "YYYY-MM-DD HH:MM UTC"; empty when it cannot be told.
std::string UtcMinuteText(long long seconds);

}  // namespace peld
