/*
 * Asks isatty; a descriptor that is not open gives false.
 */
#include "os/is_terminal.h"

#include <unistd.h>

namespace peld {

bool IsTerminal(int fd) noexcept { return ::isatty(fd) == 1; }

}  // namespace peld
