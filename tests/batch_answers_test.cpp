// The answers a batch run gives: each question answered by its text, in the
// order the run asks them, and the questions that end a batch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/batch_answers.h"
#include "batch/batch_options.h"
#include "dialog/questions.h"
#include "errors/failure.h"

namespace peld {
namespace {

// One step of a script: the question as the run words it and the answer expected.
struct Asked {
    std::string_view question;
    std::string answer;
};

// The last field is a function and not a value. The lambda holds its own copy of `erase`, so the
// plan stays usable after this call returns.
BatchPlan Plan(std::vector<std::string> inputs, bool reports, std::string table, bool print, bool erase) {
    return BatchPlan{"OUT.RPT", std::move(inputs), reports, std::move(table), print, [erase] { return erase; }};
}

// Each script plays the part of the run and asks in its order. The answers that depend on the plan
// are the file names, whether another file follows, the output choice and the erase answer.
TEST(BatchAnswers, EachQuestionOfACycleInTheOrderTheRunAsksThem) {
    struct Case {
        const char* name;
        BatchPlan plan;
        std::vector<Asked> script;
    };
    // The output choice comes from two fields: neither table nor print gives N, a table alone F,
    // print alone P and both B. With two inputs the question about another file is answered Y once
    // and then N. Logs are asked for by the same question each time, report files after the first
    // by a different one. A comma or quotes in a name come back unchanged.
    const std::vector<Case> cases = {
        {"one log, no table",
         Plan({"A.LOG"}, false, "", false, true),
         {{kAskOutputFile, "OUT.RPT"},
          {kAskMenu, "L"},
          {kAskLogFile, "A.LOG"},
          {kAskAnotherLog, "N"},
          {kAskOutputChoice, "N"},
          {kAskAnotherCycle, "N"},
          {kAskErase, "Y"}}},
        {"two logs, the table",
         Plan({"A.LOG", "B.LOG"}, false, "T.TXT", false, false),
         {{kAskOutputFile, "OUT.RPT"},
          {kAskMenu, "L"},
          {kAskLogFile, "A.LOG"},
          {kAskAnotherLog, "Y"},
          {kAskLogFile, "B.LOG"},
          {kAskAnotherLog, "N"},
          {kAskOutputChoice, "F"},
          {kAskTextReportFile, "T.TXT"},
          {kAskAnotherCycle, "N"},
          {kAskErase, "N"}}},
        {"report files, printed",
         Plan({"JAN.RPT", "FEB.RPT"}, true, "", true, false),
         {{kAskOutputFile, "OUT.RPT"},
          {kAskMenu, "R"},
          {kAskReportFile, "JAN.RPT"},
          {kAskAnotherReportFile, "Y"},
          {kAskNextReportFile, "FEB.RPT"},
          {kAskAnotherReportFile, "N"},
          {kAskOutputChoice, "P"},
          {kAskAnotherCycle, "N"},
          {kAskErase, "N"}}},
        {"both tables",
         Plan({"A,B.LOG"}, false, "\"T\".TXT", true, false),
         {{kAskOutputFile, "OUT.RPT"},
          {kAskMenu, "L"},
          {kAskLogFile, "A,B.LOG"},
          {kAskAnotherLog, "N"},
          {kAskOutputChoice, "B"},
          {kAskTextReportFile, "\"T\".TXT"}}},
    };
    for (const Case& c : cases) {
        BatchAnswers answers(c.plan);
        for (const Asked& a : c.script) EXPECT_EQ(answers.Answer(a.question), a.answer) << c.name << ": " << a.question;
        // The erase question is the last of a run, so answering it finishes the batch. The script
        // of "both tables" stops before it and must still be running.
        EXPECT_EQ(answers.outcome(),
                  c.script.back().question == kAskErase ? BatchOutcome::Finished : BatchOutcome::Running)
            << c.name;
    }
}

// The questions after which a batch does not go on: the continue dialog is
// answered N; the output choice asked again (the printer was not ready), the
// menu asked again and any question a batch does not know end the run.
TEST(BatchAnswers, QuestionsThatEndABatch) {
    // The continue question differs from the cases below: it gets an answer and no exception, and
    // only the outcome tells that the run met an error.
    BatchAnswers dialog(Plan({"A.LOG"}, false, "", false, false));
    EXPECT_EQ(dialog.Answer(kAskContinue), "N");
    EXPECT_EQ(dialog.outcome(), BatchOutcome::ErrorStop);

    struct Case {
        std::vector<std::string_view> before;
        std::string_view question;
        BatchOutcome outcome;
    };
    // The first two cases turn on repetition: the output choice and the menu are answered once,
    // and the same question a second time ends the run. The third question ends it at once.
    const std::vector<Case> cases = {
        {{kAskOutputChoice}, kAskOutputChoice, BatchOutcome::PrinterNotReady},
        {{kAskMenu, kAskLogFile}, kAskMenu, BatchOutcome::Unexpected},
        {{}, "Something else? ", BatchOutcome::Unexpected},
    };
    for (const Case& c : cases) {
        BatchAnswers answers(Plan({"A.LOG"}, false, "", true, false));
        for (std::string_view q : c.before) answers.Answer(q);
        // The outcome is set before the exception leaves, so the caller can still read why the
        // batch ended.
        EXPECT_THROW(answers.Answer(c.question), ProgramEnd) << c.question;
        EXPECT_EQ(answers.outcome(), c.outcome) << c.question;
    }
}

TEST(BatchOptions, CommandLines) {
    struct Case {
        std::vector<std::string> args;
        std::string error;  // empty: accepted
    };
    // An option takes its value from the next argument or after an equals sign, and both forms
    // count when one is given twice. An empty value is treated as a missing one. After "--"
    // everything is a file name, and a single "-" is one too. "--help" is accepted without a
    // report or a file. Arguments are numbered from 1, so the empty one after "--report",
    // "OUT.RPT" and "A.LOG" is argument 4.
    const std::vector<Case> cases = {
        {{"--report", "OUT.RPT", "A.LOG"}, ""},
        {{"--report", "OUT.RPT", "--table", "T.TXT", "--print", "--reports", "--work-dir", "W", "--keep-temp",
          "--quiet", "--allow-twice", "A.RPT", "B.RPT"},
         ""},
        {{"--report", "OUT.RPT", "--", "--odd.LOG"}, ""},
        {{"--help"}, ""},
        {{"A.LOG"}, "peld: batch needs --report NAME"},
        {{"--report", "OUT.RPT"}, "peld: batch needs at least one FILE"},
        {{"--report"}, "peld: option '--report' needs a value"},
        {{"--report", "OUT.RPT", "--work-dir", "", "A.LOG"}, "peld: option '--work-dir' needs a value"},
        {{"--report", "OUT.RPT", "-x", "A.LOG"}, "peld: unknown argument '-x'"},
        {{"--report=OUT.RPT", "--table=T", "--work-dir=W", "-", "A.LOG"}, ""},
        {{"--report", "OUT.RPT", "--report=X.RPT", "A.LOG"}, "peld: option '--report' given twice"},
        {{"--report", "OUT.RPT", "--quiet=1", "A.LOG"}, "peld: option '--quiet' takes no value"},
        {{"--report", "OUT.RPT", "A.LOG", ""}, "peld: argument 4 is empty"},
    };
    for (const Case& c : cases) {
        BatchOptions o;
        EXPECT_EQ(ParseBatchOptions(c.args, o), c.error) << c.args.size();
    }
    // The table above checks only the messages; this checks where the values go. "--x" stands
    // after "--" and so becomes the first input.
    BatchOptions o;
    ASSERT_EQ(ParseBatchOptions({"--report", "R", "--table", "T", "--print", "--", "--x", "y"}, o), "");
    EXPECT_EQ(o.report, "R");
    EXPECT_EQ(o.table, "T");
    EXPECT_TRUE(o.print);
    EXPECT_EQ(o.inputs, (std::vector<std::string>{"--x", "y"}));
}

}  // namespace
}  // namespace peld
