/*
 * Stateless wrappers that turn the system's monotonic and calendar clocks into plain integers and
 * text.
 */
#include "os/clock.h"

#include <time.h>

#include <ctime>

namespace peld {

long long MonotonicMs() noexcept {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void SleepMs(int ms) noexcept {
    // Split in two because nanosleep refuses a nanosecond part of a whole second or more: 1500 ms
    // becomes 1 s and 500000000 ns.
    timespec pause{ms / 1000, static_cast<long>(ms % 1000) * 1000 * 1000};
    ::nanosleep(&pause, nullptr);
}

long long WallClockSeconds() noexcept { return static_cast<long long>(std::time(nullptr)); }

std::string UtcMinuteText(long long seconds) {
    const std::time_t at = static_cast<std::time_t>(seconds);
    std::tm utc{};
    // Null when the year does not fit tm's int.
    if (gmtime_r(&at, &utc) == nullptr) return {};
    char buf[64];
    if (std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M UTC", &utc) == 0) return {};
    return buf;
}

}  // namespace peld
