/*
 * Reads the link /proc/self/exe; readlink adds no terminator, so its count sets the length.
 */
#include "os/running_program.h"

#include <unistd.h>

namespace peld {

std::string RunningProgramPath() {
    char path[4096];
    ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

}  // namespace peld
