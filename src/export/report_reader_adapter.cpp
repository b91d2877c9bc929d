#include "export/report_reader_adapter.h"

#include <memory>
#include <new>

#include "app/run_state.h"
#include "console/file_channel.h"
#include "errors/failure.h"
#include "report/report_reader.h"

namespace peld {

// A run state of its own whose screen is the model only and whose keyboard
// answers N to the reader's "ANOTHER ? (y/N)", so that each file is read by
// one call and looked at before the next one is read. The station table,
// record counter and inside-report flag carry over from file to file as in
// a cycle.
ReportTableRead ReadReportsAsCycle(const std::vector<std::string>& names) {
    ReportTableRead r;
    auto state = std::make_unique<RunState>();
    state->screen.mode = RenderMode::None;
    state->keyboard.mode = KeyboardMode::Scripted;
    try {
        for (r.file_index = 0; r.file_index < names.size(); ++r.file_index) {
            state->keyboard.pending = "N\n";
            state->keyboard.pos = 0;
            state->keyboard.input_ended = true;
            const float records_before = state->record_counter;
            ReadReportFile(*state, names[r.file_index]);
            if (state->record_counter == records_before) {
                r.fault = ReportFault::NoBlock;
                break;
            }
            if (state->inside_report) {
                r.fault = ReportFault::Unclosed;
                break;
            }
        }
    } catch (const Failure& f) {
        r.fault = ReportFault::Failure;
        r.failure = f.number;
    } catch (const RecordLimit&) {
        r.fault = ReportFault::TooManyRecords;
    } catch (const std::bad_alloc&) {
        r.fault = ReportFault::Failure;
        r.failure = 7;
    }
    CloseAllChannels(*state);
    if (r.fault == ReportFault::None) r.table = std::move(state->stations);
    return r;
}

}  // namespace peld
