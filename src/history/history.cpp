#include "history/history.h"

#include <numeric>
#include <unordered_map>
#include <unordered_set>

#include "ingest/period_lines.h"
#include "text/counted_words.h"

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

std::vector<Source> JoinThrough(const std::vector<MergeInput>& inputs) {
    std::vector<Source> through;
    auto add = [&through](Source s) {
        for (const Source& known : through)
            if (known.sha256 == s.sha256 && known.name == s.name) return;
        through.push_back(std::move(s));
    };
    for (const MergeInput& in : inputs) {
        if (in.file.kind != SourceKind::Report || !in.history) continue;
        Source self = in.file;
        self.via.clear();
        add(std::move(self));
        for (Source s : in.history->through) {
            s.via = in.file.name;
            add(std::move(s));
        }
    }
    return through;
}

History JoinHistories(const std::string& report_name, const std::string& report_sha256,
                      const std::vector<MergeInput>& inputs) {
    History h{report_name, report_sha256, JoinSources(inputs)};
    h.through = JoinThrough(inputs);
    return h;
}

std::optional<History> GenerationFor(const History& history, const std::string& sha256) {
    std::optional<History> found;
    if (history.report_sha256 == sha256) {
        found.emplace(history);
        found->previous.reset();
    } else if (history.previous && history.previous->report_sha256 == sha256) {
        found.emplace();
        found->report_name = history.report_name;
        found->report_sha256 = sha256;
        found->sources = history.previous->sources;
        found->through = history.previous->through;
    }
    return found;
}

namespace {

// One place where a merge would take in counts.
struct Place {
    const Source* source;
    std::string where;
    bool stands_for_history;  // a report file whose counts are its history's sources
    std::optional<FileIdentity> identity;
};

std::string HistoryPlace(const MergeInput& in, const Source& s) {
    std::string where = "in " + in.file.name + " (its history";
    if (!s.via.empty()) where += ", through " + s.via;
    return where + ")";
}

// A file's device and inode, as a key: a merge of thousands of files looks
// each one up once instead of against every file before it.
std::string FileKey(const FileIdentity& id) { return std::to_string(id.device) + ":" + std::to_string(id.inode); }

std::vector<Place> PlacesOf(const std::vector<MergeInput>& inputs) {
    std::vector<Place> places;
    std::unordered_set<std::string> given;
    for (const MergeInput& in : inputs) {
        const bool again = in.identity && !given.insert(FileKey(*in.identity)).second;
        const bool with_history = in.history.has_value();
        places.push_back({&in.file, "given as input", with_history, in.identity});
        // The same file once more is that file once more: its history's
        // sources would only repeat what it is found as.
        if (!with_history || again) continue;
        for (const Source& s : in.history->sources) places.push_back({&s, HistoryPlace(in, s), false, {}});
        for (const Source& s : in.history->through) places.push_back({&s, HistoryPlace(in, s), true, {}});
    }
    return places;
}

// Places in groups that hold the same counts.
class Groups {
public:
    explicit Groups(std::size_t n) : parent_(n) { std::iota(parent_.begin(), parent_.end(), std::size_t{0}); }
    std::size_t Root(std::size_t i) {
        while (parent_[i] != i) i = parent_[i] = parent_[parent_[i]];
        return i;
    }
    void Join(std::size_t a, std::size_t b) {
        a = Root(a);
        b = Root(b);
        if (a != b) parent_[std::max(a, b)] = std::min(a, b);  // the first place leads its group
    }

private:
    std::vector<std::size_t> parent_;
};

// A digest as the key of a source: two periods of one log are two sources
// (periods that overlap without being the same are FindOverlap's).
std::string WithPeriod(const Source& s, const std::string& digest) {
    std::string key = digest;
    if (s.period) key.append(" ").append(PeriodText(*s.period));
    return key;
}

std::string GroupMessage(const std::vector<Place>& places, const std::vector<std::size_t>& members) {
    const Place& first = places[members.front()];
    std::string message =
        first.source->name + " is counted " + TimesWord(static_cast<long>(members.size())) + ": " + first.where;
    for (std::size_t k = 1; k < members.size(); ++k) {
        const Place& p = places[members[k]];
        message += k + 1 == members.size() ? ", and " : ", ";
        bool repeated = false;
        for (std::size_t e = 0; e < k; ++e) {
            const Place& earlier = places[members[e]];
            repeated = repeated || (earlier.where == p.where && earlier.source->name == p.source->name);
        }
        if (p.source->name != first.source->name) message += "as " + p.source->name + " ";
        message += p.where;
        if (repeated) message += " again";
        if (p.source->sha256 != first.source->sha256 && !p.source->records_sha256.empty() &&
            p.source->records_sha256 == first.source->records_sha256)
            message += " (the same records)";
    }
    return message;
}

}  // namespace

std::vector<CountedTwice> FindAllCountedTwice(const std::vector<MergeInput>& inputs) {
    const std::vector<Place> places = PlacesOf(inputs);
    Groups groups(places.size());
    std::unordered_map<std::string, std::size_t> by_sha;      // the first place counted as itself
    std::unordered_map<std::string, std::size_t> by_history;  // the first that stands for its history
    std::unordered_map<std::string, std::size_t> by_records;
    std::unordered_map<std::string, std::size_t> by_identity;  // the first place of each file
    for (std::size_t j = 0; j < places.size(); ++j) {
        const Place& p = places[j];
        const Source& s = *p.source;
        if (s.size == 0) continue;
        // Every later place of one file joins the group of its first.
        if (p.identity)
            if (auto [it, inserted] = by_identity.emplace(FileKey(*p.identity), j); !inserted)
                groups.Join(it->second, j);
        // A report file standing for its history meets the same bytes only
        // where they are counted as themselves.
        auto& own = p.stands_for_history ? by_history : by_sha;
        auto& other = p.stands_for_history ? by_sha : by_history;
        const std::string sha = WithPeriod(s, s.sha256);
        if (auto it = other.find(sha); it != other.end()) groups.Join(it->second, j);
        if (auto [it, inserted] = own.emplace(sha, j); !inserted && !p.stands_for_history) groups.Join(it->second, j);
        if (s.kind == SourceKind::Log && !s.records_sha256.empty())
            if (auto [it, inserted] = by_records.emplace(WithPeriod(s, s.records_sha256), j); !inserted)
                groups.Join(it->second, j);
    }
    std::vector<std::vector<std::size_t>> members(places.size());
    for (std::size_t j = 0; j < places.size(); ++j)
        if (places[j].source->size != 0) members[groups.Root(j)].push_back(j);
    std::vector<CountedTwice> found;
    for (const std::vector<std::size_t>& group : members) {
        if (group.size() < 2) continue;
        found.push_back(
            {places[group.front()].source->name, static_cast<int>(group.size()), GroupMessage(places, group)});
    }
    return found;
}

}  // namespace peld
