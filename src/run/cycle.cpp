/*
 * Runs the two branches of a cycle: each takes in one file after another until the question for a
 * further one gives no name, then runs the output step once over the shared station table.
 */
#include "run/cycle.h"

#include <optional>

#include "analysis/pass2.h"
#include "dialog/output_step.h"
#include "dialog/questions.h"
#include "ingest/line_buffer.h"
#include "ingest/pass1.h"
#include "report/report_reader.h"
#include "run/run_state.h"

namespace peld {

void ProcessLogs(RunState& state, const std::string& first_log) {
    std::optional<std::string> log = first_log;
    while (log) {
        SplitLog(Pass1Of(state), *log);
        log = AskAnotherLog(state.console.screen, state.console.keyboard);
    }
    // Comes after the last log and before pass 2, so that no line still buffered is left out of
    // the analysis.
    FlushAllBuffers(TempLogWriterOf(state), state.stations);
    AnalyzeStations(Pass2Of(state));
    RunOutputStep(state.console, state.stations, state.errors, state.output_file_name);
}

void ProcessReports(RunState& state, const std::string& first_report) {
    std::optional<std::string> report = first_report;
    while (report) {
        // The reader's state outlives the file: one that ends between START and END is continued
        // by the next file's items.
        ReadReportFile(ReportPassOf(state), *report);
        report = AskAnotherReport(state.console.screen, state.console.keyboard);
    }
    RunOutputStep(state.console, state.stations, state.errors, state.output_file_name);
}

}  // namespace peld
