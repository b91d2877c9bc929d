#include "history/history.h"

#include <unordered_map>

#include "ingest/period_lines.h"

namespace peld {

std::vector<Source> JoinSources(const std::vector<MergeInput>& inputs) {
    std::vector<Source> joined;
    for (const MergeInput& in : inputs) {
        if (in.file.kind == SourceKind::Report && in.history) {
            // The file given in this merge is the one to look for when a
            // source turns up twice later: it names where the source came in.
            for (Source s : in.history->sources) {
                s.via = in.file.name;
                joined.push_back(std::move(s));
            }
        } else {
            Source s = in.file;
            s.via.clear();
            joined.push_back(std::move(s));
        }
    }
    return joined;
}

History JoinHistories(const std::string& report_name, const std::string& report_sha256,
                      const std::vector<MergeInput>& inputs) {
    return History{report_name, report_sha256, JoinSources(inputs)};
}

namespace {

struct Place {
    const Source* source;
    std::string where;
};

std::string HistoryPlace(const MergeInput& in, const Source& s) {
    std::string where = "in " + in.file.name + " (its history";
    if (!s.via.empty()) where += ", through " + s.via;
    return where + ")";
}

}  // namespace

std::optional<CountedTwice> FindCountedTwice(const std::vector<MergeInput>& inputs) {
    std::vector<Place> places;
    // A report file with a history is its sources: two report files of
    // different periods may well hold the same bytes (two quiet months), and
    // the same report file given twice still shows as its sources twice.
    for (const MergeInput& in : inputs) {
        if (!in.history) {
            places.push_back({&in.file, "given as input"});
            continue;
        }
        for (const Source& s : in.history->sources) places.push_back({&s, HistoryPlace(in, s)});
    }
    std::unordered_map<std::string, std::size_t> seen;  // SHA-256 to its first place
    for (std::size_t j = 0; j < places.size(); ++j) {
        const Source& s = *places[j].source;
        if (s.size == 0) continue;
        // Two periods of one log are two sources (periods that overlap
        // without being the same are FindOverlap's).
        std::string key = s.sha256;
        if (s.period) key.append(" ").append(PeriodText(*s.period));
        auto [it, inserted] = seen.emplace(std::move(key), j);
        if (inserted) continue;
        const Place& first = places[it->second];
        const Place& second = places[j];
        std::string message = first.source->name + " is counted twice: " + first.where + ", and ";
        if (second.source->name != first.source->name) message += "as " + second.source->name + " ";
        message += second.where;
        if (second.where == first.where && second.source->name == first.source->name) message += " again";
        return CountedTwice{first.source->name, std::move(message)};
    }
    return std::nullopt;
}

}  // namespace peld
