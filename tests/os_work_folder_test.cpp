// Work folders: made, held by one run at a time, and a private one removed
// with everything in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "os/path_parts.h"
#include "os/work_folder.h"
#include "support/scratch_dir.h"

namespace peld {
namespace {

namespace fs = std::filesystem;

// Checks that a work folder has one holder at a time, whether it is opened by path or locked as
// the current folder, and that removing a private one takes its contents too. The open, lock and
// create calls return an empty string on success and a message on refusal. A folder taken must be
// released before another WorkFolder can take it.
TEST(WorkFolder, AFolderIsHeldByOneRunAtATime) {
    test::ScratchDir dir;
    WorkFolder first;
    ASSERT_EQ(OpenWorkFolder("W", true, first), "");  // made when missing
    EXPECT_TRUE(fs::is_directory("W"));
    EXPECT_TRUE(fs::exists(fs::path("W") / kLockFileName));

    WorkFolder second;
    EXPECT_EQ(OpenWorkFolder("W", true, second), "the work folder W is in use by another peld run");
    EXPECT_EQ(second.dir_fd, -1);
    // A run in that folder as its current folder is refused too.
    fs::current_path("W");
    WorkFolder here;
    EXPECT_EQ(LockCurrentFolder(here), "the work folder . is in use by another peld run");
    // Back out first: from inside W, the relative name "W" below would mean W/W.
    fs::current_path("..");

    ReleaseWorkFolder(first);
    // The folder outlives its release, so it opens without being made, and the WorkFolder refused
    // earlier can be used again.
    EXPECT_EQ(OpenWorkFolder("W", false, second), "");
    ReleaseWorkFolder(second);
}

TEST(WorkFolder, TheCurrentFolderGetsNoFileOfOurs) {
    test::ScratchDir dir;
    WorkFolder here;
    ASSERT_EQ(LockCurrentFolder(here), "");
    EXPECT_TRUE(fs::is_empty("."));
    WorkFolder there;
    // Still held through `here`, so opening the same folder by path is refused.
    EXPECT_NE(OpenWorkFolder(".", false, there), "");
    ReleaseWorkFolder(here);
}

TEST(WorkFolder, APrivateFolderIsMadeBesideTheReportFileAndRemovedWhole) {
    test::ScratchDir dir;
    fs::create_directory("out");
    WorkFolder folder;
    ASSERT_EQ(CreatePrivateWorkFolder(FolderOf("out/DEC.RPT"), folder), "");
    EXPECT_TRUE(folder.is_private);
    EXPECT_EQ(fs::path(folder.path).parent_path(), "out");
    // rfind from position 0 gives 0 only when the name starts with the prefix.
    EXPECT_EQ(fs::path(folder.path).filename().string().rfind(kPrivateFolderPrefix, 0), 0u);
    test::WriteFile(fs::path(folder.path) / "Q1ABC", "a temp log\r\n");
    const std::string path = folder.path;
    EXPECT_TRUE(RemovePrivateWorkFolder(folder));
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(fs::is_empty("out"));
    EXPECT_NE(CreatePrivateWorkFolder("nowhere", folder), "");
}

}  // namespace
}  // namespace peld
