/*
 * Counts the program's system calls by kind and makes a chosen one fail, kill the process or stop
 * it. Arming a point puts kFailing in place of the real table; from then on a call goes through
 * its entry there to Counted, which asks InjectedFault and either returns -1 with errno set or
 * makes the real call. Arming and counting share g_points. Points come from ArmFault directly or
 * from text, which ArmFaults cuts into entries for ReadEntry; ClearFaults undoes both the points
 * and the table.
 */
#include "support/fault_env.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "os/system_calls.h"

namespace peld {

namespace {

struct Point {
    int nth = 0;  // 0: not armed
    int err = 0;
    int made = 0;
};

std::array<Point, kFaultCallKinds> g_points;

Point& PointOf(FaultCall call) { return g_points[static_cast<std::size_t>(call)]; }

// In the order of FaultCall, because ReadEntry turns the index of the matching name into the enum
// value.
constexpr std::array<const char*, kFaultCallKinds> kKindNames = {"open",      "read",      "write", "fsync", "rename",
                                                                 "fallocate", "ftruncate", "lock",  "delete"};

struct ErrnoName {
    const char* name;
    int value;
};
constexpr ErrnoName kErrnos[] = {
    {"EIO", EIO},       {"ENOSPC", ENOSPC}, {"EDQUOT", EDQUOT},        {"EFBIG", EFBIG},   {"EACCES", EACCES},
    {"EPERM", EPERM},   {"EROFS", EROFS},   {"EXDEV", EXDEV},          {"EMFILE", EMFILE}, {"EINTR", EINTR},
    {"ENOENT", ENOENT}, {"EBUSY", EBUSY},   {"EOPNOTSUPP", EOPNOTSUPP}};

// Each call counted first: failed with errno set, or made as the system makes it.
template <typename Result, typename Call>
Result Counted(FaultCall kind, Call&& call) {
    if (int err = InjectedFault(kind)) {
        errno = err;
        return -1;
    }
    return call();
}

const SystemCalls& Real() { return RealSystemCalls(); }

// Filled by position, so the entries must follow the member order of SystemCalls. Calls of one
// kind share a count: an open followed by a mkostemp makes opens 1 and 2.
constexpr SystemCalls kFailing = {
    [](const char* path, int flags, mode_t mode) {
        return Counted<int>(FaultCall::Open, [&] { return Real().open(path, flags, mode); });
    },
    [](int dir_fd, const char* path, int flags, mode_t mode) {
        return Counted<int>(FaultCall::Open, [&] { return Real().openat(dir_fd, path, flags, mode); });
    },
    [](char* name_template, int flags) {
        return Counted<int>(FaultCall::Open, [&] { return Real().mkostemp(name_template, flags); });
    },
    [](int fd, void* buf, std::size_t size) {
        return Counted<ssize_t>(FaultCall::Read, [&] { return Real().read(fd, buf, size); });
    },
    [](int fd, const void* data, std::size_t size) {
        return Counted<ssize_t>(FaultCall::Write, [&] { return Real().write(fd, data, size); });
    },
    [](int fd, const void* data, std::size_t size, off_t at) {
        return Counted<ssize_t>(FaultCall::Write, [&] { return Real().pwrite(fd, data, size, at); });
    },
    [](int fd) { return Counted<int>(FaultCall::Fsync, [&] { return Real().fsync(fd); }); },
    [](const char* from, const char* to) {
        return Counted<int>(FaultCall::Rename, [&] { return Real().rename(from, to); });
    },
    [](int fd, int mode, off_t at, off_t size) {
        return Counted<int>(FaultCall::Fallocate, [&] { return Real().fallocate(fd, mode, at, size); });
    },
    [](int fd, off_t size) { return Counted<int>(FaultCall::Ftruncate, [&] { return Real().ftruncate(fd, size); }); },
    [](int fd, int operation) { return Counted<int>(FaultCall::Lock, [&] { return Real().flock(fd, operation); }); },
    [](int dir_fd, const char* path, int flags) {
        return Counted<int>(FaultCall::Delete, [&] { return Real().unlinkat(dir_fd, path, flags); });
    },
};

bool ReadEntry(std::string_view entry) {
    std::size_t a = entry.find(':');
    // With no first colon b must be npos as well; a + 1 would wrap to 0 and search from the start.
    std::size_t b = a == std::string_view::npos ? a : entry.find(':', a + 1);
    if (b == std::string_view::npos) return false;
    std::string_view kind = entry.substr(0, a);
    std::string nth_text(entry.substr(a + 1, b - a - 1));
    std::string_view err_text = entry.substr(b + 1);
    int k = 0;
    while (k < kFaultCallKinds && kind != kKindNames[static_cast<std::size_t>(k)]) ++k;
    if (k == kFaultCallKinds) return false;
    char* end = nullptr;
    long nth = std::strtol(nth_text.c_str(), &end, 10);
    // Empty text also leaves *end at the NUL, so it is tested by itself. An overflowing number
    // comes back as LONG_MAX or LONG_MIN and is refused by the range, which also keeps the cast to
    // int exact.
    if (nth_text.empty() || *end != '\0' || nth < 1 || nth > 1000000) return false;
    int err = 0;
    if (err_text == "KILL") err = kFaultKill;
    if (err_text == "STOP") err = kFaultStop;
    for (const ErrnoName& e : kErrnos)
        if (err_text == e.name) err = e.value;
    // Still 0 when no name matched; the kill and stop values are negative, so they cannot equal an
    // errno.
    if (err == 0) return false;
    ArmFault(static_cast<FaultCall>(k), static_cast<int>(nth), err);
    return true;
}

}  // namespace

int InjectedFault(FaultCall call) noexcept {
    Point& p = PointOf(call);
    ++p.made;
    // Tested for equality, so a point fires once and later calls of its kind go through.
    if (p.nth == 0 || p.made != p.nth) return 0;
    if (p.err == kFaultKill) {
        // As a power cut or `kill -9` would: no handler, no clean-up.
        ::kill(::getpid(), SIGKILL);
        ::_exit(137);
    }
    if (p.err == kFaultStop) {
        ::kill(::getpid(), SIGSTOP);
        return 0;
    }
    return p.err;
}

void ArmFault(FaultCall call, int nth, int err) {
    Point& p = PointOf(call);
    // The argument counts from now, the stored value from the first call counted: with 5 calls
    // made and nth 2, the point is set to 7.
    p.nth = p.made + nth;
    p.err = err;
    UseSystemCalls(&kFailing);
}

void ClearFaults() {
    g_points = {};
    UseSystemCalls(&RealSystemCalls());
}

bool ArmFaults(std::string_view value) {
    bool all = true;
    std::string_view rest = value;
    while (!rest.empty()) {
        // An empty entry between two commas is refused like any unreadable one; a comma at the
        // very end leaves rest empty and adds no entry.
        std::size_t comma = rest.find(',');
        std::string_view entry = rest.substr(0, comma);
        if (!ReadEntry(entry)) {
            std::fprintf(stderr, "peld: PELD_FAULT: cannot read '%.*s'\n", static_cast<int>(entry.size()),
                         entry.data());
            all = false;
        }
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return all;
}

bool ArmFaultsFromEnvironment() {
    const char* value = std::getenv("PELD_FAULT");
    return value == nullptr || ArmFaults(value);
}

}  // namespace peld
