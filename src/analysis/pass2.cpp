#include "analysis/pass2.h"

#include <utility>

#include "analysis/record_field.h"
#include "errors/failure.h"
#include "ingest/log_format.h"
#include "ingest/log_record.h"
#include "ingest/progress.h"
#include "ingest/record_state.h"
#include "ingest/station_table.h"
#include "ingest/temp_log_names.h"
#include "os/file_channel.h"

namespace peld {

namespace {

// Acts on the current record, read outside any connection: "BBS " runs a
// connection, "MSGF" counts as rejected or forwarded, anything else is passed
// over.
void DispatchRecord(const Pass2& pass) {
    const std::string& word = pass.state.event_word;
    if (word == kConnectEvent) {
        RunConnection(pass);
    } else if (word == kForwardEvent) {
        const bool rejected = FieldAt(pass.records.current_record, kRejectField) == kRejectMark;
        CreditStation(pass.stations, pass.state.station, rejected ? kRejs : kFwd, 1);
    }
}

}  // namespace

void AnalyzeStations(const Pass2& pass) {
    for (int station = 1; station <= StationCount(pass.stations); ++station) {
        pass.progress.StationStarted(station, StationAt(pass.stations, station).callsign);
        AnalyzeTempLog(pass, station);
    }
}

void AnalyzeTempLog(const Pass2& pass, int station) {
    const std::string& name = StationAt(pass.stations, station).callsign;
    // The callsign may come from a report file: it must name a file of the
    // current directory, as it does when a temp log is written.
    OpenTempLog(pass.files, kMainChannel, name, ChannelMode::Read);
    FileChannel& temp_log = Channel(pass.files, kMainChannel);
    pass.state.station = station;
    pass.records.record_counter = 0;
    pass.state.end_of_file = false;

    bool have_record = ReadNextRecord(temp_log, pass.records, pass.state, pass.progress);
    for (;;) {
        if (have_record) DispatchRecord(pass);
        pass.progress.Working(pass.records.record_counter);
        if (pass.state.end_of_file) {
            // Closed already when a connection met the end; closing again is harmless.
            CloseChannel(pass.files, kMainChannel);
            return;
        }
        have_record = ReadNextRecord(temp_log, pass.records, pass.state, pass.progress);
        if (!have_record) {
            CloseChannel(pass.files, kMainChannel);
            return;
        }
    }
}

bool ReadNextRecord(FileChannel& temp_log, RecordState& records, Pass2State& state, ProgressReporter& progress) {
    for (;;) {
        if (AtEnd(temp_log)) {
            state.end_of_file = true;
            return false;
        }
        ReadLogRecord(temp_log, records.line_just_read);
        records.record_counter += 1;
        if (PastTempLogLineLimit(records.record_counter)) throw RecordLimit{kTimeOutText};
        if (IsDuplicateLine(records.line_just_read, records.current_record)) {
            state.duplicate_counter += 1;
            progress.DuplicateLines(state.duplicate_counter);
            continue;
        }
        // Accepted: the line becomes the current record without a copy; the
        // line-just-read string keeps its storage for the next line.
        std::swap(records.current_record, records.line_just_read);
        state.event_word.assign(FieldAt(records.current_record, kEventWordField));
        return true;
    }
}

}  // namespace peld
