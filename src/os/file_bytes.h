// A whole file's bytes, read for its size and SHA-256 (and, for a history,
// its text). The files are logs and report files: a few megabytes at most.
#pragma once

#include <string>

namespace peld {

struct FileRead {
    std::string bytes;
    int error = 0;  // errno of the failed call; 0 when the bytes are all there
};

// A folder is EISDIR; a missing file ENOENT.
FileRead ReadWholeFile(const std::string& name);

}  // namespace peld
