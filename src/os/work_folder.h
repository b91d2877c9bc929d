// Work folders: the folder that holds one run's temp logs, held by that run
// alone through a lock file inside it.
#pragma once

#include <string>

namespace peld {

// The lock file's name holds a dot, so the erase step never takes it.
inline constexpr const char* kLockFileName = ".peld.lock";
// A batch run's private folder is made next to its report file under this
// prefix and a random suffix.
inline constexpr const char* kPrivateFolderPrefix = ".peld-";

struct WorkFolder {
    std::string path;         // as given, or the private folder's path
    int dir_fd = -1;          // the folder, for opening temp logs inside it
    int lock_fd = -1;         // holds the flock while the run lives
    bool is_private = false;  // made for this run; removed at its end
};

// What went wrong, in words for standard error; empty when it went well.
using WorkFolderError = std::string;

// Opens `path` as the work folder, creating it (one level) when `create` is set
// and it is missing, and locks it: the folder itself and its lock file. A folder that another run holds is refused
// at once, never waited for. The lock is released when the process ends, so a
// run that was killed holds nothing.
WorkFolderError OpenWorkFolder(const std::string& path, bool create, WorkFolder& folder);

// Makes a new private folder in `parent` (the report file's folder) and locks it.
WorkFolderError CreatePrivateWorkFolder(const std::string& parent, WorkFolder& folder);

// Locks the current folder for a run that works in it, without putting a lock
// file there: the folder's own descriptor is locked, as every run locks its
// work folder's. Refused only when another run holds it; a folder that cannot
// be opened is used unlocked.
WorkFolderError LockCurrentFolder(WorkFolder& folder);

// Removes a private folder with everything in it (temp logs and the lock file);
// false when something could not be removed (the folder is then kept).
bool RemovePrivateWorkFolder(WorkFolder& folder);

// Marks a private folder as kept on purpose (--keep-temp): a later batch does
// not take it for a leftover of a killed run (see os/leftovers.h).
void MarkKept(WorkFolder& folder);

// Closes the folder and gives up its lock.
void ReleaseWorkFolder(WorkFolder& folder);

// The absolute path of the current folder; empty when the system cannot tell it.
std::string CurrentFolderPath();

}  // namespace peld
