// The table of system errors and failure numbers for disk files.
#include <gtest/gtest.h>

#include <cerrno>

#include "os/system_errors.h"

namespace peld {
namespace {

TEST(SystemErrors, FileFailureNumbers) {
    struct Case {
        int error;
        bool folder_missing;
        int number;
    };
    const Case cases[] = {
        {ENOENT, false, 53},
        {ENOENT, true, 76},
        {ENOTDIR, false, 76},
        {EACCES, false, 75},
        {EPERM, false, 75},
        {EISDIR, false, 75},
        {ENOSPC, false, 61},
        {EDQUOT, false, 61},
        {EFBIG, false, 61},
        {EROFS, false, 70},
        {EMFILE, false, 67},
        {ENFILE, false, 67},
        {ENAMETOOLONG, false, 64},
        {EIO, false, 57},
        {EXDEV, false, 57},
        // The folder matters only for a missing file.
        {EACCES, true, 75},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileFailure(c.error, c.folder_missing), c.number)
            << "errno " << c.error << ", folder missing " << c.folder_missing;
}

}  // namespace
}  // namespace peld
