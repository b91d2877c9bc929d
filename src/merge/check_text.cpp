/*
 * Builds the text of a check as one string, which the Add functions extend in turn with whole
 * lines. Names, callsigns and time stamps pass through ShownText or QuotedText on the way. The
 * text of a finding does not: it is split at its line breaks and otherwise goes out as it stands,
 * so names must be quoted when the finding is made, as BufferingBreakFinding does for the station
 * and the log files. The result line is worked out last, from the same findings the blocks print.
 */
#include "merge/check_text.h"

#include <cstdio>
#include <string_view>

#include "history/history.h"
#include "ingest/line_buffer.h"
#include "ingest/log_format.h"
#include "ingest/period_lines.h"
#include "ingest/station_table.h"
#include "ingest/temp_log_names.h"
#include "merge/buffering_sums.h"
#include "merge/input_check.h"
#include "report/report_reader.h"
#include "text/counted_words.h"
#include "text/printable_text.h"

namespace peld {

namespace {

const char* KindText(FileKind kind) {
    switch (kind) {
        case FileKind::Unreadable: return "cannot be read";
        case FileKind::Log: return "log";
        case FileKind::ReportFile: return "report file";
        case FileKind::Neither: return "neither a log nor a report file";
    }
    return "";
}

// Kinds that do not occur are left out: 120, 0 and 1 give "120 CR LF, 1 LF alone", and three zeros
// give "none".
std::string LineEndsText(const LineEnds& ends) {
    std::string out;
    auto add = [&](long n, const char* what) {
        if (n == 0) return;
        if (!out.empty()) out += ", ";
        out += std::to_string(n) + " " + what;
    };
    add(ends.cr_lf, "CR LF");
    add(ends.cr_alone, "CR alone");
    add(ends.lf_alone, "LF alone");
    return out.empty() ? "none" : out;
}

// A finding under its block: its first line, the further lines (a command to
// copy) indented below it.
void AddFindings(std::string& out, const std::vector<Finding>& findings) {
    for (const Finding& f : findings) {
        // FindingLines returns lines without their line breaks, so the break is added here.
        const std::vector<std::string> lines = FindingLines(f);
        for (std::size_t i = 0; i < lines.size(); ++i) out += (i == 0 ? "  " : "    ") + lines[i] + "\n";
    }
}

// The words end in a comma and a blank because AddFile puts them straight before KindText, as in
// "empty, neither a log nor a report file". An unknown kind adds nothing.
const char* OtherKindText(OtherKind other) {
    switch (other) {
        case OtherKind::Empty: return "empty, ";
        case OtherKind::SummaryTable: return "a summary table, ";
        case OtherKind::History: return "a history, ";
        case OtherKind::Binary: return "a binary file, ";
        case OtherKind::Unknown: break;
    }
    return "";
}

// A report file's history: where its counts came from.
void AddHistory(std::string& out, const FileCheck& file) {
    // The note stands apart from the history and is printed before the return below, so it also
    // appears for a file that has no history.
    if (!file.history_note.empty()) out += "  history: " + ShownText(file.history_note) + "\n";
    if (!file.history) return;
    const std::vector<Source>& sources = file.history->sources;
    out += "  history: " + CountedWords(static_cast<long>(sources.size()), "source", "sources") + "\n";
    for (const Source& s : sources) {
        out += std::string("    ") + (s.kind == SourceKind::Log ? "log " : "report file ") + QuotedText(s.name);
        if (!s.via.empty()) out += " (through " + QuotedText(s.via) + ")";
        if (s.kind == SourceKind::Log) {
            // A log taken for a period counts only that period's lines.
            if (s.period) out += ", the lines of " + PeriodText(*s.period);
            // Only the first stamp is tested, so a source that has one must have the last one too.
            if (!s.first.empty()) out += ", " + ShownText(s.first) + " to " + ShownText(s.last);
            out += ", " + CountedWords(static_cast<long>(s.records), "record", "records");
        }
        out += "\n";
    }
}

void AddFile(std::string& out, const FileCheck& file) {
    // The parentheses around the choice are needed, since + binds tighter than the conditional
    // operator.
    out += ShownText(file.name) + ": " + (file.kind == FileKind::Neither ? OtherKindText(file.other) : "") +
           KindText(file.kind) + "\n";
    // An unreadable file gets no line ends, records or stations, but its findings still follow,
    // and they can say why.
    if (file.kind != FileKind::Unreadable) out += "  line ends: " + LineEndsText(file.line_ends) + "\n";
    if (file.kind == FileKind::Log) {
        // The cast to long keeps decimals out of the text, which to_string would print for a
        // floating-point limit.
        out += "  records: " + std::to_string(file.records) + " (limit " +
               std::to_string(static_cast<long>(kLogRecordLimit)) + " for the logs of one pass together)\n";
    } else if (file.kind == FileKind::ReportFile) {
        out += "  records: " + std::to_string(file.records) + " (limit " +
               std::to_string(static_cast<long>(kMaxReportRecords)) + " for the report files of one cycle together)\n";
    }
    if (file.kind == FileKind::Log || file.kind == FileKind::ReportFile)
        out +=
            "  stations: " + std::to_string(file.stations.size()) + " (limit " + std::to_string(kMaxStations) + ")\n";
    // The number in brackets is the failure the callsign would cause: one refused with 64 for its
    // dot is shown as "A.B" (64).
    if (!file.refused.empty()) {
        out += "  refused callsigns: ";
        for (std::size_t i = 0; i < file.refused.size(); ++i) {
            if (i > 0) out += ", ";
            out += QuotedText(file.refused[i].callsign) + " (" + std::to_string(file.refused[i].failure) + ")";
        }
        out += '\n';
    }
    // The last stamp is read on the strength of the first one's test, so the two must be set
    // together.
    if (file.kind == FileKind::Log && file.first_time_stamp)
        out += "  time stamps: " + ShownText(*file.first_time_stamp) + " to " + ShownText(*file.last_time_stamp) + "\n";
    AddHistory(out, file);
    AddFindings(out, file.findings);
}

void AddPass(std::string& out, const PassCheck& pass, const char* title, long record_limit) {
    // A pass without files prints nothing, not even findings. It must hold none, because AddResult
    // would still count them.
    if (pass.files == 0) return;
    out += std::string(title) + ": " + CountedWords(pass.files, "file", "files") + ", " +
           CountedWords(pass.records, "record", "records") + " (limit " + std::to_string(record_limit) + "), " +
           CountedWords(static_cast<long>(pass.stations.size()), "station", "stations") + " (limit " +
           std::to_string(kMaxStations) + ")\n";
    AddFindings(out, pass.findings);
}

void AddFolder(std::string& out, const CheckResult& result) {
    // The names are gathered in two lists first, because the count of files to delete is written
    // before their names. A kept file other than the program is marked "named here", the printer's
    // file included.
    std::vector<std::string> erased, kept;
    for (const EraseCandidate& file : result.folder_files) {
        if (file.fate == EraseFate::Erased)
            erased.push_back(QuotedText(file.name));
        else
            kept.push_back(QuotedText(file.name) +
                           (file.fate == EraseFate::KeptProgram ? " (this program)" : " (named here)"));
    }
    out += "erase step in " + ShownText(result.folder) + " would delete ";
    out += erased.empty() ? "no file" : CountedWords(static_cast<long>(erased.size()), "file", "files");
    // Temp logs come from reading logs, so they are mentioned only when the run has some.
    if (result.logs.files > 0) out += " besides the temp logs of the run";
    // The colon is written with the first name, so an empty list leaves the sentence without one.
    for (std::size_t i = 0; i < erased.size(); ++i) out += (i == 0 ? ": " : ", ") + erased[i];
    out += '\n';
    // With nothing kept the loop writes nothing, and the line break after it is left out as well,
    // so no blank line appears.
    for (std::size_t i = 0; i < kept.size(); ++i) out += (i == 0 ? "  and keeps: " : ", ") + kept[i];
    if (!kept.empty()) out += '\n';
    AddFindings(out, result.folder_findings);
}

void AddResult(std::string& out, const CheckResult& result) {
    long stops = 0, wrong = 0, warnings = 0;
    auto tally = [&](const std::vector<Finding>& findings) {
        // The nested choice picks one of three counters of the same type, and += acts on the
        // counter itself. An effect that is neither Stops nor CountsWrong is counted as a warning.
        for (const Finding& f : findings)
            (f.effect == Effect::Stops ? stops : f.effect == Effect::CountsWrong ? wrong : warnings) += 1;
    };
    // These four groups are the ones printed above. A new group of findings must be added here
    // too, or the result could say a run would go through in spite of it.
    for (const FileCheck& f : result.files) tally(f.findings);
    tally(result.logs.findings);
    tally(result.reports.findings);
    tally(result.folder_findings);
    // Warnings change no count, and so not the result either.
    const std::string noted = warnings > 0 ? ", " + CountedWords(warnings, "warning", "warnings") : std::string();
    if (stops == 0 && wrong == 0) {
        out += "result: a run would go through" + noted + "\n";
        return;
    }
    // The sentence is put together from its parts: with both counts above zero it reads "a run
    // would stop (...) and count wrongly (...)", with one of them only that half. The number of
    // warnings, if any, comes last.
    out += "result: a run would";
    if (stops > 0) out += " stop (" + CountedWords(stops, "finding", "findings") + ")";
    if (stops > 0 && wrong > 0) out += " and";
    if (wrong > 0) out += " count wrongly (" + CountedWords(wrong, "finding", "findings") + ")";
    out += noted + '\n';
}

}  // namespace

std::string ShownText(std::string_view text) { return PrintableText(text); }
std::string QuotedText(std::string_view text) { return "\"" + PrintableText(text) + "\""; }

std::vector<std::string> FindingLines(const Finding& f) {
    std::vector<std::string> lines;
    std::string_view text = f.text;
    std::size_t end = text.find('\n');
    std::string head = f.line > 0 ? "line " + std::to_string(f.line) + ": " : std::string();
    switch (f.effect) {
        // Unlike the other two this has no colon, so the text of such a finding must read on from
        // "would stop".
        case Effect::Stops: head += "would stop "; break;
        case Effect::CountsWrong: head += "would count wrongly: "; break;
        case Effect::Warning: head += "warning: "; break;
    }
    lines.push_back(head + std::string(text.substr(0, end)));
    // When no line break is found, end is npos: substr then takes the whole rest and the loop
    // stops. A text that ends in a line break yields an empty last line.
    while (end != std::string_view::npos) {
        text = text.substr(end + 1);
        end = text.find('\n');
        lines.emplace_back(text.substr(0, end));
    }
    return lines;
}

// Makes a text of two lines, or three when more pairs follow; FindingLines later splits it at the
// breaks. For a station numbered 9 in "2026-11" and 31 in "the whole logs", the second line says
// it is buffered in 2026-11 (station 9) and not in the whole logs (station 31).
Finding BufferingBreakFinding(const BufferingBreak& b) {
    std::string text = b.buffered_in + " and " + b.unbuffered_in + " cannot add up for station " +
                       QuotedText(b.station) + ": its lines " + QuotedText(b.first.file) + " line " +
                       std::to_string(b.first.line) + " and ";
    if (b.second.file != b.first.file) text += QuotedText(b.second.file) + " ";
    text += "line " + std::to_string(b.second.line) + " differ only after column " +
            std::to_string(kBufferedLineLength) + "\nit is buffered in " + b.buffered_in + " (station " +
            std::to_string(b.buffered_number) + ") and not in " + b.unbuffered_in + " (station " +
            std::to_string(b.unbuffered_number) + "): one record in " + b.buffered_in + ", two in " + b.unbuffered_in;
    if (b.more > 0) text += "\nand " + CountedWords(b.more, "more such pair", "more such pairs") + " of its lines";
    // The finding's own line is not set, since the text already names both places.
    return {Effect::Warning, std::move(text)};
}

std::string CheckReportText(const CheckResult& result) {
    std::string out;
    for (const FileCheck& file : result.files) AddFile(out, file);
    // The limits are the constants AddFile prints for a single file, so the figures in both blocks
    // agree.
    AddPass(out, result.logs, "logs together", static_cast<long>(kLogRecordLimit));
    AddPass(out, result.reports, "report files together", static_cast<long>(kMaxReportRecords));
    AddFolder(out, result);
    AddResult(out, result);
    return out;
}

}  // namespace peld
