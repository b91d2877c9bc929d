// A path cut at its last '/'.
#include <gtest/gtest.h>

#include "os/path_parts.h"

namespace peld {
namespace {

// Checks the three path helpers against one table, each path going through all of them.
TEST(PathParts, FolderPrefixAndNameOfAPath) {
    struct Case {
        const char* path;
        const char* folder;
        const char* prefix;
        const char* base;
    };
    // In each row prefix plus base gives the path back; folder drops the closing slash, except for
    // the root, and is "." where the prefix is empty.
    const Case cases[] = {
        {"DEC.RPT", ".", "", "DEC.RPT"},   {"stats/DEC.RPT", "stats", "stats/", "DEC.RPT"},
        {"/DEC.RPT", "/", "/", "DEC.RPT"}, {"/a/b/DEC.RPT", "/a/b", "/a/b/", "DEC.RPT"},
        {"stats/", "stats", "stats/", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FolderOf(c.path), c.folder) << c.path;
        EXPECT_EQ(FolderPrefix(c.path), c.prefix) << c.path;
        EXPECT_EQ(BaseName(c.path), c.base) << c.path;
    }
}

}  // namespace
}  // namespace peld
