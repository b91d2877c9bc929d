#include "analysis/temp_log_reader.h"

#include <utility>

#include "analysis/connection.h"
#include "analysis/credit.h"
#include "analysis/record_field.h"
#include "app/run_state.h"
#include "console/output_sink.h"
#include "errors/failure.h"
#include "ingest/log_record.h"

namespace peld {

namespace {

void ShowWorking(RunState& state) {
    MoveCursor(state.screen, 14, 1);
    OutputSink screen = ScreenSink(state);
    WriteText(screen, "WORKING ");
    WriteNumber(screen, state.record_counter);
}

void ShowDuplicates(RunState& state) {
    MoveCursor(state.screen, 15, 1);
    OutputSink screen = ScreenSink(state);
    WriteText(screen, "DUPE LINES ");
    WriteNumber(screen, state.duplicate_counter);
}

}  // namespace

void AnalyzeTempLog(RunState& state, int station) {
    const std::string& name = StationAt(state.stations, station).callsign;
    // The callsign may come from a report file: it must name a file of the
    // current directory, as it does when a temp log is written.
    OpenTempLog(state, kReadChannel, name, ChannelMode::Read);
    state.pass2.station = station;
    state.record_counter = 0;
    state.pass2.end_of_file = false;

    bool have_record = ReadNextRecord(state);
    for (;;) {
        if (have_record) DispatchRecord(state);
        ShowWorking(state);
        if (state.pass2.end_of_file) {
            // Closed already when a connection met the end; closing again is harmless.
            CloseChannel(state, kReadChannel);
            return;
        }
        have_record = ReadNextRecord(state);
        if (!have_record) {
            CloseChannel(state, kReadChannel);
            return;
        }
    }
}

bool ReadNextRecord(RunState& state) {
    FileChannel& ch = Channel(state, kReadChannel);
    for (;;) {
        if (AtEnd(state, ch)) {
            state.pass2.end_of_file = true;
            return false;
        }
        ReadLogRecord(state, ch, state.line_just_read);
        state.record_counter += 1;
        if (state.record_counter > kTempLogLineLimit) {
            state.line_just_read = kTimeOutText;
            throw RecordLimit{kTimeOutText};
        }
        if (state.line_just_read == state.current_record) {
            state.duplicate_counter += 1;
            ShowDuplicates(state);
            continue;
        }
        // Accepted: the line becomes the current record without a copy; the
        // line-just-read string keeps its storage for the next line.
        std::swap(state.current_record, state.line_just_read);
        const std::string& record = state.current_record;
        state.pass2.event_word.assign(FieldAt(record, 26, 4));
        return true;
    }
}

void DispatchRecord(RunState& state) {
    const std::string& word = state.pass2.event_word;
    if (word == "BBS ") {
        RunConnection(state);
    } else if (word == "MSGF") {
        CreditStation(state, FieldAt(state.current_record, 33, 3) == "REJ" ? kRejs : kFwd, 1);
    }
}

}  // namespace peld
