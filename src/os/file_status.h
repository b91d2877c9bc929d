// What a name stands for on the disk, looked at without opening it: for the
// checks the commands make before any work (an input that is missing or is no
// file, an output that is one of the inputs).
#pragma once

#include <sys/types.h>

#include <string>

namespace peld {

enum class FileType { Missing, Regular, Folder, Link, Other };

struct FileStatus {
    int error = 0;  // errno when the name cannot be looked at (ENOENT, ENOTDIR: Missing)
    FileType type = FileType::Missing;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
};

// The file a name stands for, links followed.
FileStatus StatusOf(const std::string& name);
// The name itself: a link is Link.
FileStatus StatusOfName(const std::string& name);

// The file a descriptor is open on.
FileStatus StatusOfDescriptor(int fd);

// Both name the same existing file (its device and inode).
bool SameFile(const FileStatus& a, const FileStatus& b);

}  // namespace peld
