// Replacing a file with bytes that are made as they are written (a log cut
// out of other logs), by the one safe replacement (os/replace_file.h), and
// the few looks at a path that go with it.
#pragma once

#include <string>

#include "os/replace_file.h"

namespace peld {

// Starts `r` on `name`, which must be a regular file or missing (it is made
// then, and removed again if the replacement is abandoned). The same refusals
// as ReplaceFile: a folder EISDIR, a file without any write permission bit
// EACCES (for root too), any other kind of file EINVAL. 0 or the errno.
int StartReplacement(const std::string& name, SafeReplacement& r);

enum class PathKind { Missing, File, Folder, Other };
// What `name` is, its links followed; Missing also when it cannot be looked at.
PathKind KindOfPath(const std::string& name);

// Removes a file; 0 or the errno.
int RemoveFile(const std::string& name);

}  // namespace peld
