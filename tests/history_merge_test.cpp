// Histories on disk through a year of merges, as a batch run writes and reads
// them: each month's report file with the history of its log, the year's
// report file with the joined history, and the month-end merge run again.
#include <gtest/gtest.h>

#include "history/history_json.h"
#include "history/merge_inputs.h"
#include "os/replace_file.h"
#include "os/sha256.h"
#include "support/scratch_dir.h"

namespace peld {
namespace {

std::string LogOf(const char* month) {
    std::string log;
    for (int day = 1; day <= 3; ++day)
        log += std::string("Mon ") + month + " 0" + std::to_string(day) +
               " 10:00:09 2026 BBS Q3KLM-1   connected on port 1\r\n";
    return log;
}

// What a batch run does after writing the report file `report` from `inputs`.
void WriteHistory(const std::string& report, const std::vector<MergeInput>& inputs) {
    History h = JoinHistories(report, Sha256Hex(test::ReadFile(report)), inputs);
    ASSERT_EQ(ReplaceFile(HistoryFileName(report), HistoryToJson(h)), 0);
}

MergeInput Input(const DescribedInput& d) {
    EXPECT_TRUE(d.input) << d.error;
    return d.input ? *d.input : MergeInput{};
}

TEST(HistoryMerge, ASecondMergeOfTheSameMonthIsFoundAndTwoMonthsAreNot) {
    test::ScratchDir dir;
    // Each month: its log and the report file a batch run made of it.
    for (const char* m : {"Nov", "Dec"}) {
        const std::string log = std::string(m) + ".LOG";
        const std::string rpt = std::string(m) + ".RPT";
        test::WriteFile(log, LogOf(m));
        test::WriteFile(
            rpt, std::string("\"START\"\r\n\"Q3KLM\",3,0,0,30,0,0,0,0,0,0\r\n\"END\",3,0,0,30,0,0,0,0,0,0\r\n") + m);
        // What pass 1 read of the log, as the run fills it in.
        MergeInput read = Input(DescribeLogInput(log));
        read.file.records = 3;
        read.file.first = std::string("Mon ") + m + " 01 10:00:09 2026";
        read.file.last = std::string("Mon ") + m + " 03 10:00:09 2026";
        WriteHistory(rpt, {read});
    }
    DescribedInput dec = DescribeReportInput("Dec.RPT");
    ASSERT_TRUE(dec.input) << dec.error;
    ASSERT_EQ(dec.history.state, HistoryState::Used);
    const Source& dec_log = dec.input->history->sources.at(0);
    EXPECT_EQ(dec_log.name, "Dec.LOG");
    EXPECT_EQ(dec_log.records, 3u);
    EXPECT_EQ(dec_log.first, "Mon Dec 01 10:00:09 2026");
    EXPECT_EQ(dec_log.last, "Mon Dec 03 10:00:09 2026");

    // Two different months: accepted, and the year's history joins them.
    std::vector<MergeInput> months = {Input(DescribeReportInput("Nov.RPT")), Input(DescribeReportInput("Dec.RPT"))};
    EXPECT_TRUE(FindAllCountedTwice(months).empty());
    test::WriteFile("YEAR.RPT", "\"START\"\r\n\"END\",6,0,1,0,0,0,0,0,0,0\r\n");
    WriteHistory("YEAR.RPT", months);
    DescribedInput year = DescribeReportInput("YEAR.RPT");
    ASSERT_TRUE(year.input && year.input->history);
    ASSERT_EQ(year.input->history->sources.size(), 2u);
    EXPECT_EQ(year.input->history->sources[1].name, "Dec.LOG");
    EXPECT_EQ(year.input->history->sources[1].via, "Dec.RPT");

    // The month-end merge retried: December is in the year already.
    std::vector<CountedTwice> twice = FindAllCountedTwice({*year.input, Input(DescribeReportInput("Dec.RPT"))});
    ASSERT_EQ(twice.size(), 1u);
    EXPECT_EQ(twice[0].message,
              "Dec.LOG is counted twice: in YEAR.RPT (its history, through Dec.RPT), and in Dec.RPT (its history)");
    // And so is the log itself, given again beside the year.
    twice = FindAllCountedTwice({*year.input, Input(DescribeLogInput("Dec.LOG"))});
    ASSERT_EQ(twice.size(), 1u);
    EXPECT_EQ(twice[0].message,
              "Dec.LOG is counted twice: in YEAR.RPT (its history, through Dec.RPT), and given as input");

    // A report file changed after its history was written stands for itself.
    test::WriteFile("Dec.RPT", test::ReadFile("Dec.RPT") + " ");
    DescribedInput changed = DescribeReportInput("Dec.RPT");
    ASSERT_TRUE(changed.input);
    EXPECT_EQ(changed.history.state, HistoryState::Stale);
    EXPECT_FALSE(changed.input->history);
    EXPECT_TRUE(FindAllCountedTwice({*year.input, *changed.input}).empty());

    // A history that does not parse is a refusal, not an input.
    test::WriteFile("Nov.RPT.history", "{\"format\":\"peld-history\",\"version\":1,\"report\":{\"name\":\"Nov.RPT\"");
    DescribedInput broken = DescribeReportInput("Nov.RPT");
    EXPECT_FALSE(broken.input);
    EXPECT_EQ(broken.error.rfind("Nov.RPT.history cannot be used: it is not JSON: ", 0), 0u) << broken.error;
    EXPECT_EQ(DescribeLogInput("None.LOG").error, "None.LOG cannot be read: No such file or directory");
}

}  // namespace
}  // namespace peld
