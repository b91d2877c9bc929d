#include "merge/merged_reports.h"

#include "errors/failure.h"
#include "errors/failure_numbers.h"
#include "errors/failure_text.h"
#include "history/merge_inputs.h"
#include "history/overlap.h"
#include "merge/cycle_read.h"
#include "report/fold_minutes.h"
#include "report/report_format.h"
#include "report/report_reader.h"

namespace peld {

namespace {

std::string Quoted(std::string_view item) { return kReportQuote + std::string(item) + kReportQuote; }

std::string FaultMessage(const ReportTableRead& r, const std::string& name) {
    switch (r.fault) {
        case ReportFault::None: return {};
        case ReportFault::NoBlock:
            return name + " is not a report file (no " + Quoted(kReportStart) + " ... " + Quoted(kReportEnd) +
                   " block in it)";
        case ReportFault::Unclosed:
            return name + " is not a report file (its last block has no " + Quoted(kReportEnd) + " line)";
        case ReportFault::TooManyRecords:
            return name + " takes the files past " + std::to_string(static_cast<int>(kMaxReportRecords)) +
                   " records (TOO MANY RECORDS)";
        case ReportFault::Failure: break;
    }
    const std::string why = " (error " + FailureText(r.failure) + ")";
    // 62 is what a damaged or cut report file, or a file of another kind that
    // happens to hold a START item, gives; 6 a number too large to be held.
    if (r.failure == kInputPastEnd || r.failure == kOverflow) return name + " is not a report file" + why;
    return name + " cannot be read" + why;
}

// Folding fails only with 6, for minutes whose whole hours do not fit in 32
// bits.
bool Fold(StationTable& table, std::string& error, const std::string& what) {
    try {
        FoldStationMinutes(table);
        return true;
    } catch (const Failure& f) {
        error = "the connect time of " + what + " cannot be folded into hours (error " + FailureText(f.number) + ")";
        return false;
    }
}

}  // namespace

MergedReports LoadReports(const std::vector<std::string>& names, const EachHistory& each) {
    MergedReports m;
    std::vector<MergeInput> inputs;
    for (std::size_t k = 0; k < names.size(); ++k) {
        DescribedInput d = DescribeReportInput(names[k]);
        if (!d.input) {
            m.error = d.error;
            return m;
        }
        if (d.history.state == HistoryState::Stale) m.warnings.push_back(d.history.message);
        if (each) each(k, d.history);
        inputs.push_back(std::move(*d.input));
    }

    ReportTableRead all = ReadReportsAsCycle(names);
    if (!all.table) {
        m.error = FaultMessage(all, names[all.file_index]);
        return m;
    }
    m.merged = std::move(*all.table);
    if (!Fold(m.merged, m.error, "the merged files")) return m;

    for (const CountedTwice& twice : FindAllCountedTwice(inputs)) m.warnings.push_back(twice.message);
    if (auto overlap = FindOverlap(inputs)) m.warnings.push_back(overlap->message);
    return m;
}

std::string LoadPeriods(const std::vector<std::string>& names, StationPeriods& periods) {
    ReportTableRead all = ReadReportsAsCycle(names, &periods);
    if (!all.table) return FaultMessage(all, names[all.file_index]);
    try {
        periods.Finish();
    } catch (const Failure& f) {
        return "the connect time of a file cannot be folded into hours (error " + FailureText(f.number) + ")";
    }
    return {};
}

bool LoadReportsFor(const std::vector<std::string>& names, MergedReports& reports, CommandResult& result,
                    const EachHistory& each) {
    reports = LoadReports(names, each);
    for (const std::string& w : reports.warnings) result.err += "peld: " + w + "\n";
    if (reports.error.empty()) return true;
    result.err += "peld: " + reports.error + "\n";
    result.status = kStatusRefused;
    return false;
}

}  // namespace peld
