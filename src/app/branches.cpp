/*
 * Runs a cycle from logs or from earlier reports, one file after another until no further name
 * comes back, and ends both in the output step.
 */
#include "app/branches.h"

#include <optional>

#include "analysis/analyze_stations.h"
#include "app/run_state.h"
#include "ingest/line_buffer.h"
#include "ingest/split_log.h"
#include "report/output_step.h"
#include "report/report_reader.h"

namespace peld {

void ProcessLogs(RunState& state, const std::string& first_log) {
    std::optional<std::string> log = first_log;
    while (log) {
        SplitLog(state, *log);
        log = AskAnotherLog(state);
    }
    // Must come before the analysis, which reads the temp logs back: lines still buffered would be
    // missing from the counts.
    FlushAllBuffers(state);
    AnalyzeStations(state);
    RunOutputStep(state);
}

void ProcessReports(RunState& state, const std::string& first_report) {
    std::optional<std::string> report = first_report;
    while (report) report = ReadReportFile(state, *report);
    RunOutputStep(state);
}

}  // namespace peld
