// The progress line of a run without a screen: what it writes, how often, and
// that a callsign cannot reach the terminal as a control sequence.
#include <gtest/gtest.h>

#include "history/records_digest.h"
#include "merge/log_findings.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "batch/progress_line.h"
#include "console/progress_display.h"
#include "console/screen.h"
#include "ingest/line_buffer.h"
#include "ingest/log_format.h"
#include "ingest/pass1.h"
#include "ingest/record_state.h"
#include "ingest/station_table.h"
#include "os/file_channel.h"
#include "support/log_lines.h"
#include "support/scratch_dir.h"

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
    NullProgress inner;
    ProgressLine line(inner, pipe.fds[1], false);
    line.ReadingLog("DEC.LOG");
    line.Clear();
    EXPECT_EQ(Drain(pipe.fds[0]), "");
}

// A record of 40 characters: the stamp and enough after it to be used.
std::string Record(const std::string& stamp, const std::string& rest = " BBS Q1ABC    connected") {
    return test::PadTo(stamp + rest, kShortLine, '.');
}

// The history's records and stamps of a log are what pass 1 reads of it:
// every record counted, the stamps of the first and last record long enough
// to be used that begin with a stamp.
TEST(ProgressLine, WhatPassOneReadOfEachLog) {
    test::ScratchDir dir;
    const std::string first = "Tue Dec  1 00:00:10 2026";
    const std::string last = "Thu Dec 31 23:59:01 2026";
    struct Case {
        const char* what;
        std::string bytes;
        std::uint64_t records;
        std::string first, last;
    };
    const std::vector<Case> cases = {
        {"CR LF records, short lines around the usable ones",
         "short\r\n" + Record(first) + "\r\n" + Record("Wed Dec 16 12:00:00 2026") + "\r\n" + Record(last) +
             "\r\nshort too\r\n",
         5, first, last},
        {"a record of 39 characters is a short line", std::string(39, 'x') + "\r\n" + Record(first) + "\r\n", 2, first,
         first},
        {"the log ends at its first Ctrl-Z", Record(first) + "\r\n\x1a" + Record(last) + "\r\n", 1, first, first},
        {"NULs are dropped", Record(first) + "\r\n" + std::string("\0\0", 2) + Record(last) + "\r\n", 2, first, last},
        {"no record long enough: no stamps", "a\r\nb\r\n", 2, "", ""},
        {"LF alone ends no record: one long record", Record(first) + "\n" + Record(last) + "\n", 1, first, first},
        {"an empty log", "", 0, "", ""},
        {"a record without a stamp gives none",
         Record(first) + "\r\n" + Record("line noise, where a stamp would be") + "\r\n", 2, first, first},
    };
    NullProgress inner;
    ProgressLine line(inner, -1, false);
    FileChannels files;
    StationTable stations;
    LineBuffer buffer;
    RecordState reader;
    for (const Case& c : cases) {
        test::WriteFile("THE.LOG", c.bytes);
        SplitLog(Pass1{files, stations, buffer, reader, line}, "THE.LOG");
        ASSERT_FALSE(line.logs().empty());
        const LogRead& read = line.logs().back();
        EXPECT_EQ(read.records, c.records) << c.what;
        EXPECT_EQ(read.first, c.first) << c.what;
        EXPECT_EQ(read.last, c.last) << c.what;
        // The digest the history keeps, taken by the check's reading before
        // the run, is the one of the records the run's reader gives.
        std::string by_the_reader;
        ASSERT_TRUE(DigestLogRecords("THE.LOG", by_the_reader)) << c.what;
        FileChannel ch = MemoryChannel(c.bytes);
        EXPECT_EQ(ScanLog(ch).records_sha256, by_the_reader) << c.what;
    }
    EXPECT_EQ(line.logs().size(), cases.size());
}

}  // namespace
}  // namespace peld
