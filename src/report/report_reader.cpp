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

bool ReadNextReportRecord(FileChannel& ch, ReportReader& reader, ReportRecord& record) {
    while (!AtEnd(ch)) {
        if (!reader.inside_report) {
            if (ReadTextItem(ch) != kReportStart) continue;
            reader.inside_report = true;
        }
        ReadReportRecord(ch, record);
        if (IsReportEnd(record.text)) reader.inside_report = false;
        return true;
    }
    return false;
}

void ReadReportFile(const ReportPass& pass, const std::string& file_name) {
    pass.progress.ReadingReport(file_name);

    OpenChannel(pass.files, kMainChannel, file_name, ChannelMode::Read);
    FileChannel& ch = Channel(pass.files, kMainChannel);
    RecordState& records = pass.records;
    ReportRecord record;
    while (ReadNextReportRecord(ch, pass.reader, record)) {
        if (PastReportRecordLimit(records.record_counter, pass.stations.limits)) {
            // The stop comes before the record is taken in: an end record
            // has not ended the report.
            if (IsReportEnd(record.text)) pass.reader.inside_report = true;
            throw RecordLimit{kTooManyRecordsText};
        }
        int number = 0;
        if (IsReportEnd(record.text)) {
            AddReportNumbers(pass.stations.totals, record.numbers);
        } else {
            number = FindOrAddStation(pass.stations, pass.progress, record.text);
            AddReportNumbers(StationAt(pass.stations, number).counters, record.numbers);
        }
        if (pass.observer != nullptr) pass.observer->RecordTaken(number, record.numbers);
        records.record_counter += 1;
        pass.progress.ReportRecordRead(records.record_counter);
    }
    CloseChannel(pass.files, kMainChannel);
    pass.progress.FileRead();
}

std::string MergePastStationLimitText(const std::string& file) {
    const std::string limit = std::to_string(kMaxStations);
    return file + " takes the merge past " + limit + " stations (a report file holds at most " + limit +
           "); for the year use peld table, export or page on the months' report files";
}

}  // namespace peld
