/*
 * Reads the monotonic clock and sleeps, both in whole milliseconds.
 */
#include "os/clock.h"

#include <time.h>

namespace peld {

long long MonotonicMs() noexcept {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void SleepMs(int ms) noexcept {
    // 1500 ms gives 1 s and 500000000 ns.
    timespec pause{ms / 1000, static_cast<long>(ms % 1000) * 1000 * 1000};
    ::nanosleep(&pause, nullptr);
}

}  // namespace peld
