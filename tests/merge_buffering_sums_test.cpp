// A station buffered in a month's run and not in the whole logs' run, or the
// other way round: its records alike in their first 60 characters are one
// record in the run that buffers it and two in the other, so the month and
// the whole logs cannot add up. Numbered as pass 1 numbers each run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ingest/limits.h"
#include "ingest/line_buffer.h"
#include "merge/buffering_sums.h"
#include "merge/check_text.h"
#include "merge/finding.h"
#include "os/file_channel.h"
#include "support/log_lines.h"
#include "support/scratch_dir.h"

namespace peld {
namespace {

// A station's record of 70 characters, with `mark` at column `column` (0: none).
std::string Record(const std::string& call, int column = 0, char mark = '*') {
    std::string r = test::PadTo(test::Stamp(2, 10, 0, "Nov") + "MSGI " + call + "  : 1201  TN ALL ", 70, '.');
    if (column > 0) r[static_cast<std::size_t>(column - 1)] = mark;
    return r;
}

TEST(BufferingSums, WarnsWhereOneRunBuffersAStationAndTheOtherDoesNot) {
    struct Case {
        const char* what;
        int october_before;       // stations met in October before Q9XYZ
        bool october_xyz;         // Q9XYZ itself met in October (after those)
        int november_before;      // stations met in November before its two lines
        int column;               // where its second line differs from its first
        const char* buffered_in;  // the warning's run that buffers it; empty: no warning
    };
    const std::vector<Case> cases = {
        {"16th in the whole logs, 3rd in November", 15, false, 2, kBufferedLineLength + 1, "2026-11"},
        {"the same lines differing at column 59: no duplicate in either", 15, false, 2, kBufferedLineLength - 1, ""},
        {"15th in the whole logs, 3rd in November: buffered in both", 14, true, 2, kBufferedLineLength + 1, ""},
        {"buffered in neither", 15, false, 16, kBufferedLineLength + 1, ""},
        {"2nd in the whole logs, 17th in November", 1, true, 16, kBufferedLineLength + 1, "the whole logs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BufferingSums sums("the whole logs", {"A.LOG"});
        long line = 1;
        auto give = [&](const std::string& record, const char* part) {
            sums.Record(record, 0, line++, sums.Part(part));
        };
        for (int n = 0; n < c.october_before; ++n) give(Record("Q1A" + std::to_string(10 + n)), "2026-10");
        if (c.october_xyz) give(Record("Q9XYZ"), "2026-10");
        for (int n = 0; n < c.november_before; ++n) give(Record("Q2B" + std::to_string(10 + n)), "2026-11");
        const long first = line;
        give(Record("Q9XYZ"), "2026-11");
        give(Record("Q9XYZ", c.column), "2026-11");
        give(Record("Q2B10"), "2026-11");      // another station between: not in Q9XYZ's temp log
        give(Record("Q9XYZ", 69), "2026-11");  // a third line, alike to its second up to column 60

        const std::vector<BufferingBreak> breaks = sums.Breaks();
        if (std::string(c.buffered_in).empty()) {
            EXPECT_TRUE(breaks.empty());
            continue;
        }
        ASSERT_EQ(breaks.size(), 1u);
        const BufferingBreak& b = breaks[0];
        EXPECT_EQ(b.station, "Q9XYZ");
        EXPECT_EQ(b.buffered_in, c.buffered_in);
        EXPECT_EQ(b.unbuffered_in, std::string(c.buffered_in) == "2026-11" ? "the whole logs" : "2026-11");
        EXPECT_TRUE(IsBufferedStation(b.buffered_number));
        EXPECT_FALSE(IsBufferedStation(b.unbuffered_number));
        EXPECT_EQ(b.first.line, first);
        EXPECT_EQ(b.second.line, first + 1);
        EXPECT_EQ(b.more, 1);  // the third line against the second
    }
}

TEST(BufferingSums, PairsOnlyWithinOneRun) {
    // Q9XYZ 16th in the whole logs; its two lines fall in two months, which
    // number it apart and take neither line after the other.
    BufferingSums sums("the whole logs", {"A.LOG"});
    long line = 1;
    for (int n = 0; n < 15; ++n) sums.Record(Record("Q1A" + std::to_string(10 + n)), 0, line++, sums.Part("2026-10"));
    sums.Record(Record("Q9XYZ"), 0, line++, sums.Part("2026-10"));
    sums.Record(Record("Q9XYZ", kBufferedLineLength + 1), 0, line++, sums.Part("2026-11"));
    // A period's run that leaves the lines out takes none of them.
    sums.Record(Record("Q9XYZ", kBufferedLineLength + 2), 0, line++, BufferingSums::kNoPart);
    EXPECT_TRUE(sums.Breaks().empty());
}

TEST(BufferingSums, NothingOfARunThatStopsAtItsStationLimit) {
    // Q9XYZ 101st in the whole logs and 1st in November: the whole logs' run
    // stops at it, so nothing is said; with one station fewer, it is.
    for (const int before : {kMaxStations, kMaxStations - 1}) {
        SCOPED_TRACE(before);
        BufferingSums sums("the whole logs", {"A.LOG"});
        long line = 1;
        for (int n = 0; n < before; ++n)
            sums.Record(Record("Q1A" + std::to_string(100 + n)), 0, line++, sums.Part("2026-10"));
        sums.Record(Record("Q9XYZ"), 0, line++, sums.Part("2026-11"));
        sums.Record(Record("Q9XYZ", kBufferedLineLength + 1), 0, line++, sums.Part("2026-11"));
        EXPECT_EQ(sums.Breaks().size(), before == kMaxStations ? 0u : 1u);
    }
}

TEST(BufferingSums, LogsReadByTheMonthsOfThePeriodRuleWithTheirLinesAsAnEditorCounts) {
    // Q9XYZ 16th of the whole logs and 1st of November, its two lines the last
    // of A.LOG and the first of B.LOG; A.LOG's lines end in CR alone and a
    // record holds a line joined by an LF alone: two lines of the file.
    test::ScratchDir dir;
    std::string a;
    for (int n = 0; n < 15; ++n)
        a += test::PadTo(test::Stamp(1, 10, n, "Oct") + "BBS  Q1A" + std::to_string(10 + n) + " connected", 45) +
             (n == 3 ? "\nmore\r" : "\r");
    a += Record("Q9XYZ") + "\r";
    test::WriteFile("A.LOG", a);
    test::WriteFile("B.LOG", Record("Q9XYZ", kBufferedLineLength + 1) + "\r\n");
    FileChannels files;
    const std::vector<BufferingBreak> months =
        FindBufferingBreaks(files, {"A.LOG", "B.LOG"}, std::nullopt, "the whole logs");
    ASSERT_EQ(months.size(), 1u);
    EXPECT_EQ(
        FindingLines(BufferingBreakFinding(months[0])),
        (std::vector<std::string>{
            "warning: 2026-11 and the whole logs cannot add up for station \"Q9XYZ\": its lines \"A.LOG\" line 17 "
            "and \"B.LOG\" line 1 differ only after column 60",
            "it is buffered in 2026-11 (station 1) and not in the whole logs (station 16): one record in 2026-11, "
            "two in the whole logs"}));
    // The period of November alone: the same; of October: nothing to say.
    const Period november = *ParseMonth("2026-11");
    EXPECT_EQ(FindBufferingBreaks(files, {"A.LOG", "B.LOG"}, november, "the whole logs").size(), 1u);
    EXPECT_TRUE(FindBufferingBreaks(files, {"A.LOG", "B.LOG"}, *ParseMonth("2026-10"), "the whole logs").empty());
}

}  // namespace
}  // namespace peld
