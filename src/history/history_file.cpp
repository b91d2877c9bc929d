#include "history/history_file.h"

#include <cerrno>
#include <cstring>

#include "history/history_json.h"
#include "os/file_identity.h"

namespace peld {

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
    std::optional<History> describing = GenerationFor(*parsed.history, report_sha256);
    if (!describing)
        return {HistoryState::Stale, std::nullopt,
                file + " describes another version of " + report_name + "; it counts as one source itself"};
    return {HistoryState::Used, std::move(describing), {}};
}

HistoryLookup LoadHistoryBeside(const std::string& report_name, const std::string& report_sha256) {
    const std::string file = FollowLinks(report_name);
    return ResolveHistory(file, report_sha256, ReadWholeFile(HistoryFileName(file), kMaxHistoryBytes));
}

}  // namespace peld
