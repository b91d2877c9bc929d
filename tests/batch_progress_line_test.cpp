// The progress line of a run without a screen: what it writes, how often, and
// that a callsign cannot reach the terminal as a control sequence.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "batch/progress_line.h"
#include "console/progress_display.h"
#include "console/screen.h"

namespace peld {
namespace {

// Everything written to the read end of a pipe so far.
std::string Drain(int fd) {
    std::string out;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
    return out;
}

struct Pipe {
    int fds[2];
    Pipe() { EXPECT_EQ(::pipe2(fds, O_NONBLOCK), 0); }
    ~Pipe() {
        ::close(fds[0]);
        ::close(fds[1]);
    }
};

TEST(ProgressLine, NewFilesAtOnceRecordsAtMostTenTimesASecondAndTheModelStillGetsEveryRow) {
    Pipe pipe;
    Screen screen;
    ProgressDisplay display{screen};
    ProgressLine line(display, pipe.fds[1], true);
    line.ReadingLog("DEC.LOG");
    for (int n = 0; n < 1000; ++n) line.ReadingLogLine(static_cast<float>(n));
    std::string out = Drain(pipe.fds[0]);
    // A new file is drawn at once; the thousand records that follow within a
    // few milliseconds are not drawn a thousand times.
    EXPECT_EQ(out.rfind("\rpeld: pass 1, DEC.LOG: 0 records read\x1b[K", 0), 0u) << out;
    EXPECT_LE(std::count(out.begin(), out.end(), '\r'), 3) << out;
    EXPECT_NE(RowText(screen, 19).find("READING LOG LINE #   999"), std::string::npos);
    EXPECT_EQ(line.where(), "DEC.LOG");

    line.StationStarted(1, "Q1\x1b[2JX");
    line.ReportRecordRead(5);
    line.ReadingReport("NOV.RPT");
    out = Drain(pipe.fds[0]);
    const std::string last = "\rpeld: report files, NOV.RPT: 5 records read\x1b[K";
    ASSERT_GE(out.size(), last.size());
    EXPECT_EQ(out.substr(out.size() - last.size()), last);
    EXPECT_EQ(line.where(), "NOV.RPT");
    line.Clear();
    EXPECT_EQ(Drain(pipe.fds[0]), "\r\x1b[K");
}

TEST(ProgressLine, ACallsignIsShownWithoutItsControlCharacters) {
    Pipe pipe;
    Screen screen;
    ProgressDisplay display{screen};
    ProgressLine line(display, pipe.fds[1], true);
    ::usleep(110 * 1000);
    line.StationStarted(1, "Q1\x1b[2JX");
    EXPECT_EQ(Drain(pipe.fds[0]), "\rpeld: pass 2, the temp log of \"Q1?[2JX\": 0 records read\x1b[K");
}

TEST(ProgressLine, QuietWritesNothing) {
    Pipe pipe;
    Screen screen;
    ProgressDisplay display{screen};
    ProgressLine line(display, pipe.fds[1], false);
    line.ReadingLog("DEC.LOG");
    line.Clear();
    EXPECT_EQ(Drain(pipe.fds[0]), "");
}

}  // namespace
}  // namespace peld
