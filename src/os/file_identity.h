// Which file a name stands for: its device and inode, and the name of the
// file at the end of its symbolic links.
#pragma once

#include <cstdint>
#include <string>

namespace peld {

// Two names of one file (a hard link, a symbolic link, "./DEC.RPT" beside
// "DEC.RPT") have one identity.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of the file `name` leads to, symbolic links followed. Returns
// 0, or the errno of the call that failed.
int IdentityOfFile(const std::string& name, FileIdentity& identity);

// The name of the file a symbolic link points to, followed link by link (a
// relative link taken from the link's own folder); `name` itself when it is
// no link. A link that leads nowhere, or round in a loop, gives the name it
// got to last.
std::string FollowLinks(const std::string& name);

}  // namespace peld
