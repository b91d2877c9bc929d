/*
 * Runs the report reader over one file and turns the events it sends into a ReportScan: counts,
 * stations, findings and the failure that stopped the reading, if one did. One collector listens
 * both as the reader's observer and as the pass's record observer, and its findings are put in
 * order once the reading is over. The reader's state and the sums belong to the caller and carry
 * on from file to file, so a file is tested on throwaway ones first when a report is still open.
 */
#include "merge/report_findings.h"

#include <new>
#include <unordered_set>

#include "errors/failure.h"
#include "errors/failure_numbers.h"
#include "ingest/progress.h"
#include "ingest/record_state.h"
#include "merge/check_text.h"
#include "os/file_channel.h"
#include "report/report_format.h"
#include "report/report_items.h"
#include "report/report_reader.h"
#include "text/counted_words.h"

namespace peld {

// `more` leaves out the first: three such counters in a file are told as the first one "and 2 more
// after it". `first.counter` indexes kCounterNames, so it must be a place within it.
Finding NotANumberFinding(const NotANumberSeen& first, long more) {
    std::string text = "a counter that is not a number: " + QuotedText(first.text) + " (" +
                       std::string(kCounterNames[first.counter]) + " of " + QuotedText(first.record_text) + ")";
    if (more > 0) text += ", and " + std::to_string(more) + " more after it";
    return {Effect::CountsWrong, text + "\na run reads such a counter as 0", first.line};
}

namespace {

const char* const kOutOfStep = "the reader takes items, not lines: from here on it reads the file out of step";

// Collects a report file's scan from the reader's events.
class ReportCollector final : public ReportReadObserver, public ReportRecordObserver {
public:
    explicit ReportCollector(ReportScan& scan) : scan_(scan) {}

    void StartFound(long line, int /*item*/) override {
        scan_.start_found = true;
        scan_.start_line = line;
    }
    void NotANumber(long line, const std::string& record_text, std::size_t counter, const std::string& text) override {
        // Counted even when not kept, as Finish tells how many came after the first.
        if (not_numbers_++ > 0) return;
        first_not_number_ = {line, record_text, counter, text};
    }
    void RecordRead(long line, const ReportRecord& record) override {
        // Stays set until RecordTaken clears it, so Failed can tell a failure while adding this
        // record from one while reading the next.
        record_complete_ = true;
        last_end_ = IsReportEnd(record.text);
        scan_.records += 1;
        // An END record counts as a record but is no station: callsign_ keeps the station before
        // it.
        if (last_end_) return;
        callsign_ = record.text;
        NormaliseCallsign(callsign_);
        // A callsign met again is neither listed nor checked a second time, but callsign_ already
        // names it, should its sum overflow.
        if (!seen_.insert(callsign_).second) return;
        scan_.stations.push_back(callsign_);
        if (!WritesBack(callsign_))
            findings_.push_back(
                {Effect::CountsWrong,
                 "a callsign that the report file a run writes would not give back: " + QuotedText(callsign_) +
                     "\nthe writer puts it between quotes as it is, and its reader takes it otherwise",
                 line});
    }
    void RecordEndsMidLine(long line, const ReportRecord& record) override {
        if (mid_line_) return;  // out of step from the first one on
        mid_line_ = true;
        findings_.push_back(
            {Effect::CountsWrong,
             "a record that ends in the middle of a line, the record of " + QuotedText(record.text) + "\n" + kOutOfStep,
             line});
    }
    void StationCalledEnd(long line, long dropped) override {
        findings_.push_back(
            {Effect::CountsWrong,
             "a station called END\nthe reader takes its line for the end of the report: it adds that station to "
             "the totals and drops " +
                 CountedWords(dropped, "record", "records") + " after it and the report's own END line",
             line});
    }
    void EndsInsideReport(long start_line) override {
        // Only noted here: whether it becomes a finding depends on how the reading ended, which
        // Finish knows.
        ends_inside_ = true;
        ends_inside_line_ = start_line;
    }

    void RecordTaken(int /*station*/, const Counters& /*numbers*/) override { record_complete_ = false; }
    // A failure 6 after a record was read whole, before it was taken, came
    // from its sums.
    void Failed(int failure) {
        if (failure != kOverflow || !record_complete_) return;
        // RecordRead had counted it already: when the fifth record's sum overflows, 4 remain.
        scan_.records -= 1;
        scan_.overflow = last_end_ ? ReportScan::Overflow::Totals : ReportScan::Overflow::Station;
        scan_.overflow_station = callsign_;
    }

    // Called once, after any call of Failed, since it looks at scan_.failure and moves the
    // findings out. The counter finding goes first, then the others as they were met, then the
    // unfinished report.
    void Finish() {
        if (not_numbers_ > 0) scan_.findings.push_back(NotANumberFinding(first_not_number_, not_numbers_ - 1));
        for (Finding& f : findings_) scan_.findings.push_back(std::move(f));
        if (ends_inside_ && scan_.failure == 0)
            scan_.findings.push_back(
                {Effect::CountsWrong,
                 "it ends inside a report, before its END record\n"
                 "a run adds no totals from it, and reads a report file after it as part of this report",
                 ends_inside_line_});
    }

private:
    ReportScan& scan_;
    std::unordered_set<std::string> seen_;
    std::string callsign_;  // of the last station record
    bool record_complete_ = false;
    bool last_end_ = false;
    bool mid_line_ = false;
    long not_numbers_ = 0;
    NotANumberSeen first_not_number_;
    bool ends_inside_ = false;
    long ends_inside_line_ = 0;
    std::vector<Finding> findings_;
};

// One reading of the file by the report reader, from `reader`'s state, into
// `table`.
ReportScan Read(FileChannels& files, const std::string& name, const std::string* bytes, ReportReader& reader,
                StationTable& table) {
    ReportScan scan;
    ReportCollector collector(scan);
    NullProgress progress;
    RecordState records;
    reader.observer = &collector;
    const StationLimits limits = table.limits;
    // Lifted for this reading only; both catch blocks fall through to the lines that put the
    // limits back.
    table.limits = kNoStationLimits;
    try {
        const ReportPass pass{files, table, records, reader, progress, &collector};
        if (bytes != nullptr) {
            FileChannel ch = MemoryChannel(*bytes);
            ReadReportChannel(pass, ch);
        } else {
            ReadReportFile(pass, name);
        }
    } catch (const Failure& f) {
        CloseAllChannels(files);
        scan.failure = f.number;
        collector.Failed(f.number);
    } catch (const std::bad_alloc&) {
        CloseAllChannels(files);
        scan.failure = kOutOfMemory;
    }
    table.limits = limits;
    // The collector is local to this call, while the reader lives on in the caller.
    reader.observer = nullptr;
    collector.Finish();
    return scan;
}

}  // namespace

// Writes a line with zero counters and reads its first item back. With AB"C the item ends at the
// second quote and gives AB, so the answer is false; an item that fails to read is false too.
bool WritesBack(const std::string& callsign) {
    FileChannel line = MemoryChannel(ReportLine(callsign, Counters{}));
    try {
        return ReadTextItem(line) == callsign;
    } catch (const Failure&) {
        return false;
    }
}

ReportScan ScanReportFile(FileChannels& files, const std::string& name, const std::string* bytes, ReportReader& reader,
                          StationTable& sums) {
    if (!reader.inside_report) {
        // Outside a report nothing is taken before a START: a file without
        // one leaves the reader and the sums as they were.
        return Read(files, name, bytes, reader, sums);
    }
    // A report left open by the file before takes this file's START for a
    // station: whether it is a report file is read from outside a report.
    ReportReader fresh;
    StationTable none;
    const ReportScan own = Read(files, name, bytes, fresh, none);
    // Only `fresh` and `none` have been touched so far, so the caller's reader and sums are still
    // as they were.
    if (!own.start_found) return own;
    ReportScan scan = Read(files, name, bytes, reader, sums);
    // The second reading began inside the open report and may have taken START for a station, so
    // both START fields come from the first; counts, findings and failure stay those of the
    // second, which is how a run reads the file.
    scan.start_found = true;
    scan.start_line = own.start_line;
    return scan;
}

}  // namespace peld
