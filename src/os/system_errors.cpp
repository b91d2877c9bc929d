/*
 * Turns an errno into a failure number through one switch for each kind of work, because the same
 * code can mean different things: ENOSPC is kDiskFull for a file but kPrinterNotAvailable for the
 * printer. A code not listed falls to the default, so a result comes back for every input.
 */
#include "os/system_errors.h"

#include <cerrno>

#include "errors/failure_numbers.h"

namespace peld {

int FileFailure(int system_error, bool folder_missing) {
    switch (system_error) {
        // Only ENOENT needs folder_missing; ENOTDIR already says that a part of the path is no
        // folder.
        case ENOENT: return folder_missing ? kPathNotFound : kFileNotFound;
        case ENOTDIR: return kPathNotFound;
        case EACCES:
        case EPERM:
        case EISDIR: return kPathAccessError;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return kDiskFull;  // a file size limit is met like a full disk
        case EROFS: return kPermissionDenied;
        case EMFILE:
        case ENFILE: return kTooManyFiles;
        case ENAMETOOLONG: return kBadFileName;
        case ENOMEM: return kOutOfMemory;
        default: return kDeviceIoError;
    }
}

int EraseFailure(int system_error) {
    switch (system_error) {
        case EACCES:
        case EPERM:
        case EROFS: return kPathAccessError;
        // ENOENT ends here, as does a code such as EIO.
        default: return kFileNotFound;
    }
}

int PrinterFailure(int system_error) {
    switch (system_error) {
        case ENOENT:
        case ENODEV:
        case ENXIO: return kDeviceUnavailable;
        case EIO:
        case EAGAIN:
        case EBUSY:
        case ETIMEDOUT: return kPrinterNotReady;
        case ENOSPC: return kPrinterNotAvailable;
        case EPIPE: return kPrinterFault;
        default: return kDeviceIoError;
    }
}

}  // namespace peld
