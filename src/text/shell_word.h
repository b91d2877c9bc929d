// A name as one word of a command line to copy into a POSIX shell.
#pragma once

#include <string>

namespace peld {

// The name as it is when it holds only characters the shell leaves alone
// (letters, digits and ._-/+,:@%), else in single quotes, each quote inside
// as '\'' (end the quotes, a quote escaped, quotes again): the shell reads the
// word back as the name, whatever bytes it holds. An empty name is ''.
std::string ShellWord(const std::string& name);

}  // namespace peld
