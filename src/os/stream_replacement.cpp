#include "os/stream_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace peld {

int StartReplacement(const std::string& name, SafeReplacement& r) {
    ReplaceTarget t;
    if (int err = OpenReplaceTarget(name, t)) return err;
    // Bytes made as they are written go to a file only: a device or a pipe
    // (never made by the open) is refused.
    if (!S_ISREG(t.st.st_mode)) {
        ::close(t.fd);
        return EINVAL;
    }
    return r.Start(name, t.fd, t.st, t.made, -1);
}

PathKind KindOfPath(const std::string& name) {
    struct stat st {};
    // A link whose target is gone counts as Missing too.
    if (::stat(name.c_str(), &st) != 0) return PathKind::Missing;
    if (S_ISREG(st.st_mode)) return PathKind::File;
    if (S_ISDIR(st.st_mode)) return PathKind::Folder;
    return PathKind::Other;
}

int RemoveFile(const std::string& name) { return ::unlink(name.c_str()) == 0 ? 0 : errno; }

}  // namespace peld
