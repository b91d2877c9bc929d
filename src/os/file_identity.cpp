#include "os/file_identity.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "os/path_parts.h"

namespace peld {

namespace {

// The folder `folder` resolved, when it exists and is a folder. The working
// folder is resolved once: peld never changes it, and a merge of thousands
// of files named without a folder would look it up for each.
bool ResolveFolder(const std::string& folder, std::string& resolved) {
    static std::string working;
    const bool is_working = folder == ".";
    if (is_working && !working.empty()) {
        resolved = working;
        return true;
    }
    char path[PATH_MAX];
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || !::realpath(folder.c_str(), path)) return false;
    resolved = path;
    if (is_working) working = resolved;
    return true;
}

void FillFromStat(FileIdentity& id, const struct stat& st) {
    id.exists = true;
    id.is_folder = S_ISDIR(st.st_mode);
    id.is_regular = S_ISREG(st.st_mode);
    id.device = static_cast<unsigned long long>(st.st_dev);
    id.inode = static_cast<unsigned long long>(st.st_ino);
}

// The folder of the name: there when the name leads to something (its
// folder was gone through), else resolved for the name's place in it.
void FillPlace(FileIdentity& id, const std::string& name, FolderPlaces* places) {
    if (id.exists) {
        id.folder_exists = true;
        return;
    }
    std::string resolved;
    const std::string folder = FolderOf(name);
    if (places != nullptr ? places->Resolve(folder, resolved) : ResolveFolder(folder, resolved)) {
        id.folder_exists = true;
        id.place = resolved + "/" + BaseName(name);
    }
}

FileIdentity Identify(const std::string& name, FolderPlaces* places) {
    FileIdentity id;
    struct stat st {};
    if (::stat(name.c_str(), &st) == 0)
        FillFromStat(id, st);
    else
        id.error = errno;
    FillPlace(id, name, places);
    return id;
}

}  // namespace

FileIdentity IdentifyFile(const std::string& name) { return Identify(name, nullptr); }

FileIdentity IdentifyFile(const std::string& name, FolderPlaces& places) { return Identify(name, &places); }

bool FolderPlaces::Resolve(const std::string& folder, std::string& resolved) {
    auto [at, added] = resolved_.try_emplace(folder);
    if (added) {
        std::string path;
        if (ResolveFolder(folder, path)) at->second = std::move(path);
    }
    if (!at->second) return false;
    resolved = *at->second;
    return true;
}

namespace {

FileIdentity FromStat(int result, const struct stat& st) {
    FileIdentity id;
    if (result != 0) {
        id.error = errno;
        return id;
    }
    FillFromStat(id, st);
    return id;
}

}  // namespace

FileIdentity IdentifyName(const std::string& name) {
    struct stat st {};
    const int result = ::lstat(name.c_str(), &st);
    return FromStat(result, st);
}

bool IsDanglingLink(const std::string& name) {
    struct stat st {};
    return ::lstat(name.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && ::stat(name.c_str(), &st) != 0;
}

FileIdentity IdentifyDescriptor(int fd) {
    struct stat st {};
    const int result = ::fstat(fd, &st);
    return FromStat(result, st);
}

bool SameFile(const FileIdentity& a, const FileIdentity& b) {
    // If either one is missing the places decide, and an empty place matches nothing.
    if (a.exists && b.exists) return a.device == b.device && a.inode == b.inode;
    return !a.place.empty() && a.place == b.place;
}

namespace {

// FollowLinks; `identity`, when given, as IdentifyFile(name) has it.
std::string Follow(const std::string& name, FileIdentity* identity) {
    std::string at = name;
    // The system's own limit on links in one lookup.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        const bool found = ::lstat(at.c_str(), &st) == 0;
        if (!found || !S_ISLNK(st.st_mode)) {
            if (identity == nullptr) return at;
            // A name that is no link names what stat finds; any other (a
            // link, a name that cannot be looked up) is looked up again as
            // IdentifyFile looks it up.
            if (hop == 0 && found) {
                *identity = FileIdentity{};
                FillFromStat(*identity, st);
                FillPlace(*identity, name, nullptr);
            } else {
                *identity = IdentifyFile(name);
            }
            return at;
        }
        std::vector<char> target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        ssize_t n = ::readlink(at.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) break;
        std::string next(target.data(), static_cast<std::size_t>(n));
        if (next.front() != '/') next = FolderPrefix(at) + next;
        at = std::move(next);
    }
    if (identity != nullptr) *identity = IdentifyFile(name);
    return at;
}

}  // namespace

std::string FollowLinks(const std::string& name) { return Follow(name, nullptr); }

std::string FollowLinks(const std::string& name, FileIdentity& identity) { return Follow(name, &identity); }

}  // namespace peld
