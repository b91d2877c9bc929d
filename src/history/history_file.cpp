#include "history/history_file.h"

#include <cerrno>
#include <cstring>

#include "history/history_json.h"
#include "os/file_identity.h"
#include "os/sha256.h"

namespace peld {

namespace {

// A report file overwritten in place (it has further hard links) is written
// over from its start and then cut to its new size: a kill between the two
// leaves the new report file followed by the end of the old one, which is
// neither generation its history describes and counts for nothing. Told by
// the size the history keeps; the message, empty when it is not so.
std::string CutShortOfItsHistory(const std::string& report_name, const History& history) {
    const std::uint64_t size = history.report_size;
    if (size == 0) return {};
    // Its first `size` bytes, read a piece at a time: a year's report file
    // may be large.
    std::string head;
    std::uint64_t digested = 0, file_size = 0;
    if (Sha256OfFileHead(report_name, size, head, digested, file_size) != 0) return {};
    if (file_size <= size || digested != size || head != history.report_sha256) return {};
    const std::uint64_t old_bytes = file_size - size;
    return report_name + " is damaged: it holds the new report file followed by " + std::to_string(old_bytes) +
           (old_bytes == 1 ? " byte" : " bytes") + " of the old (a write in place was stopped before it was cut to " +
           "its size); truncate -s " + std::to_string(size) + " " + report_name + " gives the new one back";
}

}  // namespace

std::string HistoryFileName(const std::string& report_name) { return report_name + std::string(kHistorySuffix); }

std::string HistoryFileOf(const std::string& report_name) { return HistoryFileName(FollowLinks(report_name)); }

HistoryLookup ResolveHistory(const std::string& report_name, const std::string& report_sha256, const FileRead& read) {
    const std::string file = HistoryFileName(report_name);
    if (read.error == ENOENT) return {HistoryState::None, std::nullopt, {}};
    if (read.error != 0)
        return {HistoryState::Refused, std::nullopt, file + " cannot be read: " + ReadErrorText(read.error)};
    HistoryParse parsed = ParseHistory(read.bytes);
    if (!parsed.history) return {HistoryState::Refused, std::nullopt, file + " cannot be used: " + parsed.error};
    // A report file written again without its history (by the interactive
    // run, or by hand) keeps the old history beside it: its counts are no
    // longer those sources, so it stands for itself.
    // A batch killed between writing the history and renaming the report file
    // leaves the old report file with a history whose previous generation is it.
    std::optional<History> describing = TakeGenerationFor(*parsed.history, report_sha256);
    if (!describing) {
        if (std::string damaged = CutShortOfItsHistory(report_name, *parsed.history); !damaged.empty())
            return {HistoryState::Refused, std::nullopt, damaged, true};
    }
    if (!describing)
        return {HistoryState::Stale, std::nullopt,
                file + " describes another version of " + report_name + "; it counts as one source itself"};
    return {HistoryState::Used, std::move(describing), {}};
}

HistoryLookup LoadHistoryBeside(const std::string& report_name, const std::string& report_sha256) {
    return LoadHistoryOfFile(FollowLinks(report_name), report_sha256);
}

HistoryLookup LoadHistoryOfFile(const std::string& file, const std::string& report_sha256) {
    return ResolveHistory(file, report_sha256, ReadWholeFile(HistoryFileName(file), kMaxHistoryBytes));
}

}  // namespace peld
