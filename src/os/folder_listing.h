// The regular files of a folder, as the erase step and the check look at them.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace peld {

struct ListedFile {
    std::string name;
    dev_t dev = 0;
    ino_t ino = 0;
    unsigned permissions = 0;  // the permission bits (07777)
};

// The regular files of the folder `dir_fd` (AT_FDCWD: the current folder), in
// the order the folder lists them. A symbolic link is never listed nor
// followed, nor is a folder, a named pipe or a device. Returns 0, or the errno
// of a folder that cannot be listed (then `files` is empty).
int ListRegularFiles(int dir_fd, std::vector<ListedFile>& files);

}  // namespace peld
