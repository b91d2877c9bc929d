// Writing a file without ever leaving half of it (the page, a history): the
// bytes go to a temporary file in the same folder, which is then renamed over
// the name.
#pragma once

#include <string>
#include <string_view>

namespace peld {

// Returns 0, or the errno of the call that failed; then the old file is as it
// was and no temporary file is left. The temporary name starts with a dot and
// holds one ("." + name + ".XXXXXX"). A name that is a symbolic link keeps
// its link: the file it points to is replaced. An existing file keeps its
// permission bits; a new one gets 0666 less the umask.
int ReplaceFile(const std::string& name, std::string_view bytes);

}  // namespace peld
