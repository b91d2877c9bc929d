/*
 * Maps the errno of a failed file, delete or printer call to a failure number, with one switch for
 * each kind of call and no shared state. The same code can differ between them: ENOSPC is 61 for a
 * file but 27 for the printer. Unlisted codes take the default.
 */
#include "errors/system_errors.h"

#include <cerrno>

namespace peld {

int FileFailure(int system_error, bool folder_missing) {
    switch (system_error) {
        case ENOENT: return folder_missing ? 76 : 53;
        case ENOTDIR: return 76;
        case EACCES:
        case EPERM:
        case EISDIR: return 75;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return 61;  // a file size limit is met like a full disk
        case EROFS: return 70;
        case EMFILE:
        case ENFILE: return 67;
        case ENAMETOOLONG: return 64;
        case ENOMEM: return 7;
        default: return 57;
    }
}

// A read-only disk counts as 75 here, not 70, and other causes, ENOENT included, end as 53.
int EraseFailure(int system_error) {
    switch (system_error) {
        case EACCES:
        case EPERM:
        case EROFS: return 75;
        default: return 53;
    }
}

int PrinterFailure(int system_error) {
    switch (system_error) {
        case ENOENT:
        case ENODEV:
        case ENXIO: return 68;
        case EIO:
        case EAGAIN:
        case EBUSY:
        case ETIMEDOUT: return 24;
        case ENOSPC: return 27;
        case EPIPE: return 25;
        default: return 57;
    }
}

}  // namespace peld
