// The lock on a report file's name: one batch at a time writes a report file
// and its history. The lock file `.NAME.peld-lock` lies beside the file (its
// name holds a dot, so the erase step never takes it). The run removes it at
// its end; the lock itself (flock) goes with the process, so a killed batch
// holds nothing; the lock file it leaves goes at the end of the next batch on
// the name.
#pragma once

#include <string>

namespace peld {

struct NameLock {
    int fd = -1;       // holds the flock while the run lives; -1: not held
    std::string path;  // the lock file
};

enum class NameLockResult { Held, Busy, Unguarded, Failed };

// Locks the name `file` (a link: the file it points to), never waiting.
// Busy: another run holds it. Unguarded: no file may be made in the folder
// (a file overwritten in place there), and the run goes on without the lock.
// Failed: `error` says why.
NameLockResult LockFileName(const std::string& file, NameLock& lock, std::string& error);

// The lock on a folder whose files a run writes as one set (peld split's
// month files): the lock file `.peld-folder.lock` in it, by the same rules.
inline constexpr const char* kFolderLockName = ".peld-folder.lock";
NameLockResult LockFolder(const std::string& folder, NameLock& lock, std::string& error);

void ReleaseNameLock(NameLock& lock);

}  // namespace peld
