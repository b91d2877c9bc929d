#include "report/report_reader.h"

#include <cmath>

#include "errors/failure.h"
#include "errors/failure_numbers.h"
#include "ingest/progress.h"
#include "ingest/record_state.h"
#include "ingest/station_table.h"
#include "os/file_channel.h"
#include "report/report_format.h"
#include "report/report_items.h"

namespace peld {

void AddReportNumbers(Counters& row, const Counters& numbers) {
    for (std::size_t k = 0; k < row.size(); ++k) {
        float sum = row[k] + numbers[k];
        if (std::isinf(sum)) throw Failure{kOverflow};
        row[k] = sum;
    }
}

namespace {

// An item dropped outside a report. After an END record, the first item of
// a line that is END again tells that the END before it was a station's.
void NoteDropped(ReportReader& reader, ReportReadObserver& observer, const std::string& text) {
    observer.ItemDropped(reader.place.item_line, text);
    if (reader.end_line == 0 || reader.place.item != 1) return;
    if (!IsReportEnd(text)) {
        reader.dropped_lines += 1;
        return;
    }
    observer.StationCalledEnd(reader.end_line, reader.dropped_lines);
    reader.end_line = 0;
}

}  // namespace

void BeginReportFile(ReportReader& reader) {
    reader.place = ItemPlace{};
    reader.start_line = 0;
    reader.end_line = 0;
    reader.dropped_lines = 0;
}

namespace {

// What follows a record read: an END record ends the report, and the
// observer is told.
void RecordTaken(FileChannel& ch, ReportReader& reader, const ReportRecord& record, long line) {
    const bool end = IsReportEnd(record.text);
    if (end) reader.inside_report = false;
    if (ReportReadObserver* const observer = reader.observer; observer != nullptr) {
        observer->RecordRead(line, record);
        if (!reader.place.line_ended && !AtEnd(ch)) observer->RecordEndsMidLine(reader.place.item_line, record);
        if (end) {
            reader.end_line = line;
            reader.dropped_lines = 0;
        }
    }
}

}  // namespace

bool ReadNextReportRecord(FileChannel& ch, ReportReader& reader, ReportRecord& record) {
    // A run keeps no place: the observer's events are all the place is for.
    ReportReadObserver* const observer = reader.observer;
    ItemPlace* const place = observer != nullptr ? &reader.place : nullptr;
    // Inside a report, a record as the writer writes it is taken before the
    // end of the file is looked for: it begins with a quote, where the file
    // does not end.
    if (reader.inside_report && TakeWriterRecord(ch, record, place)) {
        RecordTaken(ch, reader, record, place != nullptr ? place->item_line : 0);
        return true;
    }
    while (!AtEnd(ch)) {
        if (!reader.inside_report) {
            const std::string text = ReadTextItem(ch, place);
            if (text != kReportStart) {
                if (observer != nullptr) NoteDropped(reader, *observer, text);
                continue;
            }
            reader.inside_report = true;
            if (observer != nullptr) {
                observer->StartFound(place->item_line, place->item);
                reader.start_line = place->item_line;
                reader.end_line = 0;
            }
        }
        long line = 0;
        if (TakeWriterRecord(ch, record, place)) {
            line = place != nullptr ? place->item_line : 0;
        } else {
            record.text = ReadTextItem(ch, place);
            line = place != nullptr ? place->item_line : 0;
            for (std::size_t k = 0; k < record.numbers.size(); ++k) {
                record.numbers[k] = ReadNumberItem(ch, place);
                if (place != nullptr && place->not_a_number)
                    observer->NotANumber(place->item_line, record.text, k, place->number_text);
            }
        }
        RecordTaken(ch, reader, record, line);
        return true;
    }
    if (observer != nullptr && reader.inside_report) observer->EndsInsideReport(reader.start_line);
    return false;
}

void ReadReportChannel(const ReportPass& pass, FileChannel& ch) {
    BeginReportFile(pass.reader);
    RecordState& records = pass.records;
    ReportRecord record;
    while (ReadNextReportRecord(ch, pass.reader, record)) {
        const bool end = IsReportEnd(record.text);
        if (PastReportRecordLimit(records.record_counter, pass.stations.limits)) {
            // The stop comes before the record is taken in: an end record
            // has not ended the report.
            if (end) pass.reader.inside_report = true;
            throw RecordLimit{kTooManyRecordsText};
        }
        int number = 0;
        if (end) {
            AddReportNumbers(pass.stations.totals, record.numbers);
        } else {
            number = FindOrAddStation(pass.stations, pass.progress, record.text);
            AddReportNumbers(StationAt(pass.stations, number).counters, record.numbers);
        }
        if (pass.observer != nullptr) pass.observer->RecordTaken(number, record.numbers);
        records.record_counter += 1;
        pass.progress.ReportRecordRead(records.record_counter);
    }
}

void ReadReportFile(const ReportPass& pass, const std::string& file_name) {
    pass.progress.ReadingReport(file_name);
    OpenChannel(pass.files, kMainChannel, file_name, ChannelMode::Read);
    ReadReportChannel(pass, Channel(pass.files, kMainChannel));
    CloseChannel(pass.files, kMainChannel);
    pass.progress.FileRead();
}

std::string MergePastStationLimitText(const std::string& file) {
    const std::string limit = std::to_string(kMaxStations);
    return file + " takes the merge past " + limit + " stations (a report file holds at most " + limit +
           "); for the year use peld table, export or page on the months' report files";
}

}  // namespace peld
