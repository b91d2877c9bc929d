#include "ingest/pass1.h"

#include "errors/failure.h"
#include "ingest/line_buffer.h"
#include "ingest/log_format.h"
#include "ingest/log_record.h"
#include "ingest/progress.h"
#include "ingest/record_state.h"
#include "ingest/station_table.h"
#include "ingest/temp_log_names.h"
#include "os/file_channel.h"

namespace peld {

namespace {

// Only for records of kShortLine characters or more: the event word is whole.
bool IsDroppedEvent(std::string_view record) {
    std::string_view event = record.substr(kEventWordField.column - 1, kEventWordField.width);
    return event == kRestartEvent || event == kQuitEvent;
}

}  // namespace

void SplitLog(const Pass1& pass, const std::string& log_name) {
    pass.progress.ReadingLog(log_name);
    OpenChannel(pass.files, kMainChannel, log_name, ChannelMode::Read);
    FileChannel& log = Channel(pass.files, kMainChannel);
    RecordState& records = pass.records;
    const TempLogWriter temp_logs{pass.line_buffer, pass.files, pass.progress};
    std::string record;    // read here, then swapped into the current record
    std::string callsign;  // the callsign field, normalised in place

    while (!AtEnd(log)) {
        pass.progress.ReadingLogLine(records.record_counter);

        ReadLogRecord(log, record);
        records.record_counter += 1;
        // The record that passes the limit is not used: the current record
        // stays the one before it.
        if (PastLogRecordLimit(records.record_counter)) throw RecordLimit{kTimeOutText};
        records.current_record.swap(record);
        const std::string& line = records.current_record;
        pass.progress.LogRecordRead(line);

        Pass1Record use = ClassifyRecord(line);
        if (use.use == RecordUse::ShortLine) {
            pass.progress.ShortLine(line);
            continue;
        }
        if (use.use == RecordUse::Dropped) continue;

        callsign.assign(use.callsign_field);
        int station = FindOrAddStation(pass.stations, pass.progress, callsign);
        pass.progress.StationRecord(station);
        BufferLine(temp_logs, station, line, callsign);
    }
    CloseChannel(pass.files, kMainChannel);
    pass.progress.FileRead();
}

Pass1Record ClassifyRecord(std::string_view record) {
    if (record.size() < kShortLine) return {RecordUse::ShortLine, {}};
    if (IsDroppedEvent(record)) return {RecordUse::Dropped, {}};
    std::optional<std::size_t> start = FindCallsignStart(record);
    if (!start) return {RecordUse::Dropped, {}};
    // Six characters from the start; fewer, or none, where the record ends sooner.
    std::string_view field = record.substr(*start - 1, kCallsignWidth);
    return {RecordUse::Station, field};
}

std::optional<LineTime> StampTimeAnyCase(std::string_view record) {
    if (record.size() < kTimeStampField.width) return std::nullopt;
    // Names already written as the stamp writes them need no change, which
    // is the case of almost every record.
    if (std::optional<LineTime> as_written = StampOf(record)) return as_written;
    char stamp[kTimeStampField.width];
    record.copy(stamp, kTimeStampField.width);
    // The weekday and the month as the stamp's names write them: a capital,
    // then small letters.
    for (LogField name : {kWeekdayField, kMonthField})
        for (std::size_t k = 0; k < name.width; ++k) {
            char& c = stamp[name.column - 1 + k];
            if (k == 0 && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            if (k > 0 && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
    return StampOf(std::string_view(stamp, kTimeStampField.width));
}

std::optional<std::string_view> StampAnyCase(std::string_view record) {
    if (!StampTimeAnyCase(record)) return std::nullopt;
    return record.substr(0, kTimeStampField.width);
}

void ObserveLog(FileChannel& ch, Pass1Observer& observer) {
    RecordView view;  // in the read buffer where it lies there whole
    RecordCopies copies;
    std::string callsign;
    // Read on until no record is left, so that NULs and a Ctrl-Z after the
    // last record are told too.
    RecordStamp stamp;
    for (ReadLogRecord(ch, view, copies, &observer); view.any; ReadLogRecord(ch, view, copies, &observer)) {
        const std::string_view record = view.text;
        const Pass1Record use = ClassifyRecord(record);
        callsign.clear();
        // Read once here for every observer, not again by each of them.
        stamp.as_written = StampOf(record);
        stamp.any_case = stamp.as_written ? stamp.as_written : StampTimeAnyCase(record);
        if (use.use == RecordUse::ShortLine) observer.ShortLine(record);
        if (use.use != RecordUse::ShortLine && !stamp.any_case) observer.StampUnreadable(record);
        if (use.use == RecordUse::Station) {
            callsign.assign(use.callsign_field);
            NormaliseCallsign(callsign);
            try {
                CheckDerivedFileName(callsign);
            } catch (const Failure& f) {
                observer.CallsignRefused(callsign, f.number);
            }
        }
        observer.Record(record, use.use, callsign, stamp);
    }
}

std::optional<std::size_t> FindCallsignStart(std::string_view record) {
    for (std::size_t col = kCallsignSearchFirst; col <= kCallsignSearchLast && col <= record.size(); ++col)
        if (record[col - 1] == ' ') return col + 1;
    return std::nullopt;
}

}  // namespace peld
