// The answers a batch run gives to the questions of the run, so that the run
// goes through the same questions and the same code as one typed at the
// keyboard, and no answer can fall out of step with its question.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/keyboard.h"

namespace peld {

struct BatchPlan {
    std::string report;               // the report file
    std::vector<std::string> inputs;  // logs, or report files, in order (at least one)
    bool reports = false;             // the inputs are report files
    std::string table;                // the text table; empty: none
    bool print = false;               // the printed table
    // Asked at the erase question: whether the temp logs are to be erased there.
    std::function<bool()> erase_temp_logs;
};

// How the questions went, for the exit status.
enum class BatchOutcome {
    Running,          // no question that ends a batch has been asked yet
    Finished,         // the erase question: the cycle and its output are done
    ErrorStop,        // the continue dialog: answered N
    PrinterNotReady,  // the output choice asked again after 24; the run ends
    Unexpected,       // a question a batch does not know; the run ends
};

class BatchAnswers final : public AnswerSource {
public:
    explicit BatchAnswers(BatchPlan plan) : plan_(std::move(plan)) {}

    std::string Answer(std::string_view prompt) override;

    BatchOutcome outcome() const { return outcome_; }
    // The erase question was asked: the report file and the tables are
    // written, whatever follows.
    bool output_done() const { return output_done_; }

private:
    // The next input's name; the first is asked at the menu.
    std::string NextInput();
    bool MoreInputs() const { return next_ < plan_.inputs.size(); }
    // Ends the run with `outcome` instead of answering.
    [[noreturn]] void BreakRun(BatchOutcome outcome);

    BatchPlan plan_;
    std::size_t next_ = 0;
    int output_choices_ = 0;
    BatchOutcome outcome_ = BatchOutcome::Running;
    bool output_done_ = false;
};

}  // namespace peld
