// The console with a scripted keyboard, for tests of what is asked and shown
// without a run: the answers come one a line, as from a pipe.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "console/console.h"

namespace peld::test {

// The answers as a script: each followed by a line end.
std::string Script(const std::vector<std::string>& answers);
// A console whose keyboard answers the given lines in order.
std::unique_ptr<Console> ScriptedConsole(const std::vector<std::string>& answers);

}  // namespace peld::test
