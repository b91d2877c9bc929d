// What a name stands for on the file system, so that two names can be told to
// be one file (a hard link, a symbolic link, `./A` and `A`) or one place for a
// file not made yet.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>

namespace peld {

struct FileIdentity {
    bool exists = false;  // the name leads to something (links followed)
    bool is_folder = false;
    bool is_regular = false;
    int error = 0;  // the errno when it does not exist (ENOENT and the rest)
    unsigned long long device = 0, inode = 0;
    bool folder_exists = false;  // the folder the name is in
    // For a name that leads nowhere: that folder resolved, "/", and the last
    // part of the name. A name that leads to something is told by its device
    // and inode alone: another name with its place leads to the same thing.
    std::string place;
};

FileIdentity IdentifyFile(const std::string& name);

// The folders of many names, each resolved once: a merge of thousands of
// files in one folder would resolve it for each file not made yet (the
// histories they have none of). Held for one check: a folder made, moved or
// taken away later is not seen.
class FolderPlaces {
public:
    // The folder resolved; false when it does not exist or is no folder.
    bool Resolve(const std::string& folder, std::string& resolved);

private:
    std::unordered_map<std::string, std::optional<std::string>> resolved_;
};

// IdentifyFile, its folder resolved by `places`.
FileIdentity IdentifyFile(const std::string& name, FolderPlaces& places);

// The name itself, a symbolic link not followed (is_regular and is_folder are
// then false); without the folder's place.
FileIdentity IdentifyName(const std::string& name);

// A symbolic link that leads nowhere (to no file, or round in a loop): a
// file written by its name would be made where it points.
bool IsDanglingLink(const std::string& name);

// The file a descriptor is open on; without the folder's place.
FileIdentity IdentifyDescriptor(int fd);

// One file by device and inode when both exist, else one place: writing one
// would change or make the other.
bool SameFile(const FileIdentity& a, const FileIdentity& b);

// The name of the file a symbolic link points to, followed link by link (a
// relative link taken from the link's own folder); `name` itself when it is
// no link. A link that leads nowhere, or round in a loop, gives the name it
// got to last.
std::string FollowLinks(const std::string& name);
// The same, and `identity` as IdentifyFile(name) has it: taken from the same
// look-up when the name is no link, so that each of thousands of files is
// looked up once.
std::string FollowLinks(const std::string& name, FileIdentity& identity);

// A name's FollowLinks and identity, kept by a look-up for a later one of the
// same name.
struct FollowedName {
    std::string followed;
    FileIdentity identity;
};

}  // namespace peld
