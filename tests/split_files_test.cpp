// The month files of peld split: which logs it takes and in what order, the
// last lines of a log, and what lies in the folder under a month's name.
#include "split/split_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/gzip_bytes.h"
#include "support/scratch_dir.h"

namespace peld {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;

std::string Line(const char* stamp, const char* rest) { return std::string(stamp) + " " + rest + "\r\n"; }

// A log rotated in the middle of December: the older piece, the newer one.
const std::string kOld = Line("Mon Nov 30 10:00:00 2026", "BBS  Q1ABC    connected on port 1") +
                         Line("Mon Nov 30 10:05:00 2026", "BYE  Q1ABC    disconnected") +
                         Line("Tue Dec 01 09:00:00 2026", "BBS  Q2XY     connected on port 2") +
                         Line("Tue Dec 01 09:30:00 2026", "BYE  Q2XY     disconnected");
const std::string kNew = Line("Wed Dec 02 08:00:00 2026", "BBS  Q3KLM    connected on port 1") +
                         Line("Wed Dec 02 08:10:00 2026", "BYE  Q3KLM    disconnected") +
                         Line("Fri Jan 01 12:00:00 2027", "BBS  Q1ABC    connected on port 1");

// Every file of the folder with its bytes ("<link>" for a link).
std::map<std::string, std::string> Folder(const std::string& dir) {
    std::map<std::string, std::string> all;
    for (const auto& e : fs::directory_iterator(dir))
        all[e.path().filename().string()] = e.is_symlink() ? "<link>" : ReadFile(e.path());
    return all;
}

TEST(SplitLogs, TakesTheLogsInTimeOrderAndRefusesTwoThatHoldTheSameLines) {
    test::ScratchDir dir;
    WriteFile("VORN.LOG.1", kOld);
    WriteFile("VORN.LOG", kNew);
    WriteFile("VORN.LOG.1.gz", test::Gzip(kOld));
    WriteFile("NOGZIP.LOG.gz", kOld);
    WriteFile("CUT.LOG.gz", test::Gzip(kOld).substr(0, 20));
    fs::create_symlink("VORN.LOG", "LINK.LOG");
    const std::map<std::string, std::string> months = {
        {"2026-11.LOG", kOld.substr(0, kOld.find("Tue Dec"))},
        {"2026-12.LOG", kOld.substr(kOld.find("Tue Dec")) + kNew.substr(0, kNew.find("Fri Jan"))},
        {"2027-01.LOG", kNew.substr(kNew.find("Fri Jan"))},
    };
    const struct {
        const char* what;
        std::vector<std::string> logs;
        const char* refusal;  // a part of it; "" when it goes through to `months`
    } cases[] = {
        {"in time order", {"VORN.LOG.1", "VORN.LOG"}, ""},
        {"newest first, as a shell's glob names them", {"VORN.LOG", "VORN.LOG.1"}, ""},
        {"the older piece compressed", {"VORN.LOG", "VORN.LOG.1.gz"}, ""},
        {"a log named twice",
         {"VORN.LOG.1", "VORN.LOG", "./VORN.LOG"},
         "./VORN.LOG and VORN.LOG hold the same lines, from line 1 of ./VORN.LOG and line 1 of VORN.LOG"},
        {"a link beside its log", {"LINK.LOG", "VORN.LOG.1", "VORN.LOG"}, "VORN.LOG and LINK.LOG hold the same lines"},
        {"a piece and its compressed copy", {"VORN.LOG.1.gz", "VORN.LOG.1"}, "hold the same lines"},
        {"a .gz that is no gzip", {"VORN.LOG", "NOGZIP.LOG.gz"}, "the log NOGZIP.LOG.gz cannot be read: error 57"},
        {"a .gz cut short", {"CUT.LOG.gz"}, "the log CUT.LOG.gz cannot be read: error 57"},
    };
    for (const auto& c : cases) {
        fs::remove_all("out");
        fs::create_directory("out");
        const SplitResult result = SplitLogs(c.logs, SplitBy::Month, "out");
        EXPECT_NE(result.refusal.find(c.refusal), std::string::npos) << c.what << ": " << result.refusal;
        EXPECT_EQ(result.error, "") << c.what;
        if (*c.refusal != '\0') {
            EXPECT_TRUE(Folder("out").empty()) << c.what;
            continue;
        }
        EXPECT_EQ(result.refusal, "") << c.what;
        EXPECT_EQ(Folder("out"), months) << c.what;
        ASSERT_EQ(result.files.size(), 3u) << c.what;
        for (const SplitFile& f : result.files) EXPECT_TRUE(f.replaced) << c.what << ": " << f.name;
    }
}

TEST(SplitLogs, TheLastLineAndTheNamesInTheFolder) {
    test::ScratchDir dir;
    const std::string bye = "Mon Nov 30 10:05:00 2026 BYE  Q1ABC    disconnected";
    const std::string bbs = Line("Mon Nov 30 10:00:00 2026", "BBS  Q1ABC    connected on port 1");
    const struct {
        const char* what;
        std::string log;
        std::string month;  // 2026-11.LOG as written
        bool unfinished;
    } cases[] = {
        {"a whole last line", bbs + bye + "\r\n", bbs + bye + "\r\n", false},
        // The board's Ctrl-Z after its last line ends it: it is whole, and
        // lines of a later log may follow it in the month file.
        {"a last line ended by Ctrl-Z", bbs + bye + "\x1A", bbs + bye + "\r\n", false},
        {"a Ctrl-Z and bytes after it", bbs + bye + "\x1A" + "garbage\r\n", bbs + bye + "\r\n", false},
        {"a last line still being written", bbs + bye, bbs, true},
    };
    for (const auto& c : cases) {
        fs::remove_all("out");
        fs::create_directory("out");
        WriteFile("A.LOG", c.log);
        const SplitResult result = SplitLogs({"A.LOG"}, SplitBy::Month, "out");
        EXPECT_EQ(ReadFile("out/2026-11.LOG"), c.month) << c.what;
        EXPECT_EQ(result.unfinished_log, c.unfinished ? "A.LOG" : "") << c.what;
    }

    // A link named like the month that points nowhere is not followed: the
    // split is refused, and the link stays as it was.
    fs::remove_all("out");
    fs::create_directory("out");
    fs::create_symlink("../ELSEWHERE.LOG", "out/2026-11.LOG");
    WriteFile("A.LOG", bbs);
    const SplitResult result = SplitLogs({"A.LOG"}, SplitBy::Month, "out");
    EXPECT_TRUE(result.refused);
    ASSERT_EQ(result.files.size(), 1u);
    EXPECT_EQ(result.files[0].why, "it is a symbolic link that points nowhere");
    EXPECT_FALSE(fs::exists("ELSEWHERE.LOG"));
    EXPECT_EQ(Folder("out"), (std::map<std::string, std::string>{{"2026-11.LOG", "<link>"}}));
}

TEST(SplitLogs, TheNamesItWrites) {
    const struct {
        const char* name;
        bool ours;
    } cases[] = {
        {"2026-11.LOG", true},  {"2026-11-03.LOG", true}, {"2026-13.LOG", false},  {"2026-02-30.LOG", false},
        {"2026-11.log", false}, {"VORN.LOG", false},      {".2026-11.LOG", false}, {"2026-11.LOG.1", false},
        {"2026-1.LOG", false},  {"2026-11-3.LOG", false}, {"x2026-11.LOG", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsSplitFileName(c.name), c.ours) << c.name;
}

}  // namespace
}  // namespace peld
