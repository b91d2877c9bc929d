#include "report/report_reader.h"

#include <cmath>

#include "app/run_state.h"
#include "console/ask.h"
#include "console/progress_display.h"
#include "errors/failure.h"
#include "report/report_items.h"

namespace peld {

namespace {

constexpr float kMaxReportRecords = 10000;
constexpr int kOverflow = 6;

// Adds a record's numbers to a row; a sum beyond the single-precision range is
// an overflow, as it is on reading.
void AddNumbers(Counters& row, const Counters& numbers) {
    for (std::size_t k = 0; k < row.size(); ++k) {
        float sum = row[k] + numbers[k];
        if (std::isinf(sum)) throw Failure{kOverflow};
        row[k] = sum;
    }
}

}  // namespace

std::optional<std::string> ReadReportFile(RunState& state, const std::string& file_name) {
    state.progress.ReadingReport(file_name);

    OpenChannel(state.console.files, kReadChannel, file_name, ChannelMode::Read);
    FileChannel& ch = Channel(state.console.files, kReadChannel);
    ReportRecord record;
    while (!AtEnd(ch)) {
        // Outside a report, items are dropped one at a time up to a START.
        if (!state.inside_report) {
            if (ReadTextItem(ch) != "START") continue;
            state.inside_report = true;
        }
        ReadReportRecord(ch, record);
        // The limit is tested before the record in hand is counted: the
        // 10001st record is taken in, the 10002nd stops the run.
        if (state.record_counter > kMaxReportRecords) {
            state.line_just_read = kTooManyRecordsText;
            throw RecordLimit{kTooManyRecordsText};
        }
        if (record.text == "END") {
            state.inside_report = false;
            AddNumbers(state.stations.totals, record.numbers);
        } else {
            int number = FindOrAddStation(state, record.text);
            AddNumbers(StationAt(state.stations, number).counters, record.numbers);
        }
        state.record_counter += 1;
        state.progress.ReportRecordRead(state.record_counter);
    }
    CloseChannel(state.console.files, kReadChannel);
    state.progress.FileRead();

    MoveToAnotherReportRow(state.console.screen);
    if (UpperCase(Ask(state.console.screen, state.console.keyboard, "ANOTHER ? (y/N)")) != "Y") return std::nullopt;
    ClearScreen(state.console.screen);
    return Ask(state.console.screen, state.console.keyboard, " Please enter next REPORT Filename ");
}

}  // namespace peld
