// The one way a file is written whole or not at all: the report file, the
// text report, histories, pages and every file written with -o.
//
// The new bytes go to a temporary file `.NAME.peld-XXXXXX` beside the file
// (its name holds a dot, so the erase step never takes it; NAME is cut so the
// name fits the folder's name limit). Once they are all on the disk (fsync),
// the temporary file is renamed over the file. A name that is a symbolic link
// keeps its link: the file it points to is replaced. The permission bits, and
// where the system allows it the owner, are kept.
//
// A file with further hard links, or in a folder where no file may be made,
// cannot be replaced by a new file without leaving its other names behind: it
// is overwritten in place, but only once its new bytes are complete elsewhere
// (the temporary file beside it, else one in a spare folder, else memory) and
// their room is reserved (fallocate) within the file size limit. Until then
// the old file is untouched; a failure while overwriting is told as such
// (Damaged).
//
// While it is being written, the temporary file is locked (flock), so a
// temporary file that nobody holds is known to be a leftover of a writer that
// died (see os/leftovers.h).
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "os/sha256.h"

namespace peld {

// Opens the file that is to be written (flags include O_WRONLY) without
// changing it, making it empty when it does not exist, so that every failure
// the name gives comes now; `made` tells whether this open made it. Returns
// the descriptor, or -1 with errno set.
int OpenWriteTarget(const std::string& name, int flags, bool& made);

// A name opened to be replaced whole (OpenReplaceTarget).
struct ReplaceTarget {
    int fd = -1;
    struct stat st {};
    bool made = false;  // the open made it
};

// The checks every whole replacement of a name makes before anything is
// written: an empty name is ENOENT; the name is opened (OpenWriteTarget); a
// folder is EISDIR, a regular file without any write permission bit EACCES
// (read-only for every user, root too). 0 with `target` open, or the errno
// with nothing left open (and a file the open made removed again).
int OpenReplaceTarget(const std::string& name, ReplaceTarget& target);

// Removes a file this run made, if it is still that file and still empty.
void RemoveIfStillEmpty(const std::string& name, dev_t dev, ino_t ino);

// The name of the temporary file for `target` (a path; the folder is kept):
// "." + the file name cut to fit + `suffix`, within the folder's name limit.
std::string NameBeside(const std::string& target, std::string_view suffix);

class SafeReplacement {
public:
    SafeReplacement() = default;
    ~SafeReplacement();  // abandons an unfinished replacement
    SafeReplacement(const SafeReplacement&) = delete;
    SafeReplacement& operator=(const SafeReplacement&) = delete;

    // Starts replacing the regular file `target_fd` is open on for writing
    // (`st` is its fstat), opened under `name`; `made`: the open made it (it
    // is removed again when the replacement is abandoned). `spare_dir_fd` is
    // the folder for the new bytes of a file overwritten in place when none
    // may be made beside it (-1: none). Takes `target_fd` over whatever
    // happens. Returns 0 or the errno of the call that failed (then nothing
    // is changed and nothing is left).
    int Start(const std::string& name, int target_fd, const struct stat& st, bool made, int spare_dir_fd);
    // Adds bytes; 0 or errno (then the replacement is abandoned).
    int Write(std::string_view bytes);
    // What the file is for, said after Start and before the first Write.
    // The SHA-256 of the bytes is not wanted (Sha256 then tells nothing):
    // they are not hashed as they go out.
    void SkipHash() { hashing_ = false; }
    // The file is a run's own scratch file (the log of a period in its work
    // folder), removed at the run's end and made again by the next run: it
    // is put in place whole as every file is, but not made durable (no
    // fsync), which would cost more than all its writing.
    void MakeScratch() { scratch_ = true; }
    // The empty file the open made for a name that was missing goes again at
    // once: the name appears only with Commit's rename, so a run killed
    // before then leaves no empty file under it. Said after Start; a file
    // overwritten in place keeps it.
    void NameOnlyAtCommit();
    // Starts the writing out of the new bytes already written, without
    // waiting for it, so that files completed one after another are put on
    // the disk together. A hint: what fails tells itself at Complete.
    void StartWriteback();
    // Makes every new byte durable where it waits; after this only Commit's
    // rename (or copy in place) remains. 0 or errno (then abandoned).
    int Complete();
    // Puts the new bytes in the file's place (Complete first when it was not
    // called), and the rename on the disk too, unless the caller puts the
    // renames of several files in one folder there at once (Later: see
    // SyncFolderOf). 0 or errno: then the replacement is abandoned, and the
    // old file is as it was unless Damaged().
    enum class FolderSync { Now, Later };
    int Commit(FolderSync folder = FolderSync::Now);
    // Drops the new bytes: the old file stays, the temporary file goes.
    void Abandon();

    bool Active() const { return active_; }
    // A copy in place failed part of the way: the old file is overwritten in part.
    bool Damaged() const { return damaged_; }
    bool InPlace() const { return in_place_; }
    const std::string& Target() const { return target_; }
    std::uint64_t Size() const { return size_; }
    // The SHA-256 of the bytes written, taken as they were written.
    std::string Sha256() const { return hash_.Hex(); }
    // The file that holds the new bytes once committed (the temporary file that
    // is renamed, or the file itself when it is overwritten in place).
    dev_t NewDev() const { return new_dev_; }
    ino_t NewIno() const { return new_ino_; }
    // The file being replaced.

private:
    int Fail(int err);
    int CopyInPlace();
    int ReadNew(std::uint64_t at, char* buf, std::size_t len);

    bool active_ = false;
    bool damaged_ = false;
    bool in_place_ = false;
    bool completed_ = false;
    bool target_made_ = false;
    bool hashing_ = true;
    bool scratch_ = false;
    std::string target_;     // the file replaced, links resolved
    std::string temp_name_;  // empty for an unnamed file or memory
    int signal_slot_ = -1;   // temp_name_ as NameTempFile has it: an ending signal removes it
    int temp_fd_ = -1;       // -1: the new bytes are held in `memory_`
    int target_fd_ = -1;     // kept open for a copy in place
    std::string memory_;
    std::uint64_t size_ = 0;
    std::uint64_t sent_ = 0;  // the bytes whose writing out was started
    static constexpr std::uint64_t kSendEvery = 2 << 20;
    std::uint64_t old_size_ = 0;
    Sha256Stream hash_;
    dev_t new_dev_ = 0, old_dev_ = 0;
    ino_t new_ino_ = 0, old_ino_ = 0;
};

// Puts the renames in the folder of `target` (a path) on the disk: after the
// commits of replacements in it with FolderSync::Later. A folder that cannot
// be synced changes nothing.
void SyncFolderOf(const std::string& target);

// Writes `bytes` as the whole new content of `name` by the rules above.
// Returns 0, or the errno of the call that failed; then the old file is as it
// was (the page, a history: they are never overwritten in part, as their
// bytes are whole in memory before) and no temporary file is left. A file
// without any write permission bit is refused with EACCES, for root too; a
// folder with EISDIR. A new file gets 0666 less the umask.
int ReplaceFile(const std::string& name, std::string_view bytes);

}  // namespace peld
