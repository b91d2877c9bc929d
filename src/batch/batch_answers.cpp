#include "batch/batch_answers.h"

#include "dialog/questions.h"
#include "errors/failure.h"

namespace peld {

namespace {

// The answer to the output choice for the tables asked for.
std::string OutputChoiceFor(const BatchPlan& plan) {
    bool file = !plan.table.empty();
    if (file && plan.print) return "B";
    if (file) return "F";
    if (plan.print) return "P";
    return "N";
}

}  // namespace

std::string BatchAnswers::NextInput() {
    if (!MoreInputs()) return {};
    return plan_.inputs[next_++];
}

std::string BatchAnswers::Answer(std::string_view prompt) {
    if (prompt == kAskOutputFile) return plan_.report;
    if (prompt == kAskMenu) {
        // The menu comes once: a second time only after a stop, which a batch
        // never continues from.
        if (next_ > 0) BreakRun(BatchOutcome::Unexpected);
        return plan_.reports ? "R" : "L";
    }
    if (prompt == kAskLogFile || prompt == kAskReportFile || prompt == kAskNextReportFile) return NextInput();
    if (prompt == kAskAnotherLog || prompt == kAskAnotherReportFile) return MoreInputs() ? "Y" : "N";
    if (prompt == kAskOutputChoice) {
        // Asked again only when the printer was not ready: a batch never
        // waits for a printer to be made ready.
        if (++output_choices_ > 1) BreakRun(BatchOutcome::PrinterNotReady);
        return OutputChoiceFor(plan_);
    }
    if (prompt == kAskTextReportFile) return plan_.table;
    if (prompt == kAskAnotherCycle) return "N";
    if (prompt == kAskErase) {
        outcome_ = BatchOutcome::Finished;
        output_done_ = true;
        return plan_.erase_temp_logs && plan_.erase_temp_logs() ? "Y" : "N";
    }
    if (prompt == kAskContinue) {
        outcome_ = BatchOutcome::ErrorStop;
        return "N";
    }
    BreakRun(BatchOutcome::Unexpected);
}

void BatchAnswers::BreakRun(BatchOutcome outcome) {
    outcome_ = outcome;
    // Unwinds to the end of the run, which closes every file as at any end.
    throw ProgramEnd{0};
}

}  // namespace peld
