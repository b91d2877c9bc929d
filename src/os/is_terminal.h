// Whether a descriptor is a terminal, for the commands that show progress or
// colour only there.
#pragma once

namespace peld {

bool IsTerminal(int fd) noexcept;

}  // namespace peld
