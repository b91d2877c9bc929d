#include "merge/merged_reports.h"

#include "errors/failure.h"
#include "errors/failure_numbers.h"
#include "errors/failure_text.h"
#include "history/merge_inputs.h"
#include "history/overlap.h"
#include "merge/check_text.h"
#include "merge/count_refusals.h"
#include "merge/cycle_read.h"
#include "merge/finding.h"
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

void DropActivities(History& history) {
    for (Source& s : history.sources) s.activity.reset();
    for (Source& s : history.through) s.activity.reset();
    if (history.previous) {
        for (Source& s : history.previous->sources) s.activity.reset();
        for (Source& s : history.previous->through) s.activity.reset();
    }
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

// The error of folding each file's part, empty when folded.
std::string FinishPeriods(StationPeriods& periods) {
    try {
        periods.Finish();
    } catch (const Failure& f) {
        return "the connect time of a file cannot be folded into hours (error " + FailureText(f.number) + ")";
    }
    return {};
}

}  // namespace

std::vector<OptionSpec> WithMergeOptions(std::vector<OptionSpec> own) {
    own.push_back({"--allow-twice"});
    own.push_back({"--allow-overlap"});
    own.push_back({"--force"});
    return own;
}

MergeAllowed MergeAllowedBy(const CommandLine& line) {
    return {line.Has("--allow-twice"), line.Has("--allow-overlap"), line.Has("--force")};
}

MergedReports LoadReports(const std::vector<std::string>& names, const MergeAllowed& allowed, const EachHistory& each,
                          StationPeriods* periods, const OnceRead& once_read,
                          const std::vector<FollowedName>* followed) {
    MergedReports m;
    // One reading of each file gives its records and its digest, by which
    // its history is looked up. A file the reading did not get to the end of
    // (it stopped at a fault) and those after it are read for their digests
    // alone: a file that cannot be described, or whose history cannot be
    // used, is said before what the reading of the records found.
    std::vector<FileDigest> digests;
    ReportTableRead all = ReadReportsAsCycle(names, periods, &digests);
    if (all.table && once_read) once_read(*all.table);
    // Held for the files counted twice and the overlaps: made once at its
    // size, never copied as it grows.
    std::vector<MergeInput> inputs;
    inputs.reserve(names.size());
    for (std::size_t k = 0; k < names.size(); ++k) {
        const FollowedName* to = followed != nullptr && k < followed->size() ? &(*followed)[k] : nullptr;
        DescribedInput d = k < digests.size()
                               ? DescribeReportInputOf(names[k], std::move(digests[k].sha256), digests[k].size, to)
                               : DescribeReportInput(names[k]);
        if (!d.input) {
            m.error = d.error;
            return m;
        }
        if (d.history.state == HistoryState::Stale) m.warnings.push_back(d.history.message);
        if (each) each(k, d.history);
        // The checks below go by what the sources are, not by their activity,
        // which `each` has taken what it needs of: a history's days are not
        // held for thousands of files.
        if (d.input->history) DropActivities(*d.input->history);
        inputs.push_back(std::move(*d.input));
    }
    if (!all.table) {
        m.error = FaultMessage(all, names[all.file_index]);
        return m;
    }
    m.merged = std::move(*all.table);
    if (!Fold(m.merged, m.error, "the merged files")) return m;

    // In the order a batch refuses them: what the check finds first, then
    // a file counted twice, then an overlap.
    std::string wrong;
    for (const FileNotANumbers& seen : all.not_numbers) {
        const std::string& name = names[seen.file];
        const std::vector<std::string> lines = FindingLines(NotANumberFinding(seen.first, seen.more));
        if (allowed.force) {
            m.warnings.push_back(ForcedAnyway(name, lines.front()));
            continue;
        }
        m.refused.push_back(name + ": " + lines.front());
        for (std::size_t i = 1; i < lines.size(); ++i) m.refused.push_back("    " + lines[i]);
        wrong += (wrong.empty() ? "" : ", ") + name;
    }
    if (!wrong.empty()) {
        m.refused.push_back(CountsWrongRefusal(wrong));
        return m;
    }
    for (const CountedTwice& twice : FindAllCountedTwice(inputs))
        (allowed.twice ? m.warnings : m.refused)
            .push_back(allowed.twice ? CountedTwiceAllowed(twice) : CountedTwiceRefusal(twice));
    if (!m.refused.empty()) return m;
    if (auto overlap = FindOverlap(inputs))
        (allowed.overlap ? m.warnings : m.refused)
            .push_back(allowed.overlap ? OverlapAllowed(*overlap) : OverlapRefusal(*overlap));
    if (m.Loaded() && periods != nullptr) m.error = FinishPeriods(*periods);
    return m;
}

std::string LoadPeriods(const std::vector<std::string>& names, StationPeriods& periods) {
    ReportTableRead all = ReadReportsAsCycle(names, &periods);
    if (!all.table) return FaultMessage(all, names[all.file_index]);
    return FinishPeriods(periods);
}

bool LoadReportsFor(const std::vector<std::string>& names, MergedReports& reports, CommandResult& result,
                    const MergeAllowed& allowed, const EachHistory& each, StationPeriods* periods,
                    const OnceRead& once_read, const std::vector<FollowedName>* followed) {
    reports = LoadReports(names, allowed, each, periods, once_read, followed);
    for (const std::string& w : reports.warnings) result.err += "peld: " + w + "\n";
    for (const std::string& line : reports.refused) result.err += "peld: " + line + "\n";
    if (reports.Loaded()) return true;
    if (!reports.error.empty()) result.err += "peld: " + reports.error + "\n";
    result.status = kStatusRefused;
    return false;
}

}  // namespace peld
