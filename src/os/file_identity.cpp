#include "os/file_identity.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace peld {

int IdentityOfFile(const std::string& name, FileIdentity& identity) {
    struct stat st {};
    if (::stat(name.c_str(), &st) != 0) return errno;
    identity = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    return 0;
}

std::string FollowLinks(const std::string& name) {
    std::string at = name;
    // The system's own limit on links in one lookup.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
        std::vector<char> target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        ssize_t n = ::readlink(at.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) return at;
        std::string next(target.data(), static_cast<std::size_t>(n));
        if (next.front() != '/') {
            std::size_t slash = at.rfind('/');
            if (slash != std::string::npos) next = at.substr(0, slash + 1) + next;
        }
        at = std::move(next);
    }
    return at;
}

}  // namespace peld
