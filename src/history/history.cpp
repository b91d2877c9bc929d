#include "history/history.h"

#include <deque>
#include <numeric>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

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
    // Name and digest together make an entry known: the first one met stays with its `via`, and
    // the same bytes under another name get an entry of their own.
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
    // `previous` stays unset here: the result describes the new report file alone.
    History h{report_name, report_sha256, JoinSources(inputs)};
    h.through = JoinThrough(inputs);
    return h;
}

std::optional<History> TakeGenerationFor(History& history, const std::string& sha256) {
    std::optional<History> found;
    if (history.report_sha256 == sha256) {
        found.emplace(std::move(history));
        found->previous.reset();
    } else if (history.previous && history.previous->report_sha256 == sha256) {
        found.emplace();
        found->report_name = std::move(history.report_name);
        found->report_sha256 = sha256;
        found->sources = std::move(history.previous->sources);
        found->through = std::move(history.previous->through);
    }
    return found;
}

namespace {

// One place where a merge would take in counts.
struct Place {
    const Source* source;
    const MergeInput* in;     // the input it is part of
    bool given;               // the input itself, not one of its history's
    bool stands_for_history;  // a report file whose counts are its history's sources
    const FileIdentity* identity;
};

// Where a place is, as its message says it: made only for the messages.
std::string Where(const Place& p) {
    if (p.given) return "given as input";
    std::string where = "in " + p.in->file.name + " (its history";
    if (!p.source->via.empty()) where += ", through " + p.source->via;
    return where + ")";
}

// A file's device and inode, as a key: a merge of thousands of files looks
// each one up once instead of against every file before it.
struct FileKey {
    unsigned long long device, inode;
    bool operator==(const FileKey&) const = default;
};
struct FileKeyHash {
    std::size_t operator()(const FileKey& k) const {
        return std::hash<unsigned long long>{}(k.device) ^
               (std::hash<unsigned long long>{}(k.inode) * 0x9E3779B97F4A7C15u);
    }
};
FileKey KeyOf(const FileIdentity& id) { return {id.device, id.inode}; }

std::vector<Place> PlacesOf(const std::vector<MergeInput>& inputs) {
    std::vector<Place> places;
    std::unordered_set<FileKey, FileKeyHash> given;
    for (const MergeInput& in : inputs) {
        const bool again = in.identity && !given.insert(KeyOf(*in.identity)).second;
        const bool with_history = in.history.has_value();
        places.push_back({&in.file, &in, true, with_history, in.identity ? &*in.identity : nullptr});
        // The same file once more is that file once more: its history's
        // sources would only repeat what it is found as.
        if (!with_history || again) continue;
        for (const Source& s : in.history->sources) places.push_back({&s, &in, false, false, nullptr});
        for (const Source& s : in.history->through) places.push_back({&s, &in, false, true, nullptr});
    }
    return places;
}

// Places in groups that hold the same counts.
class Groups {
public:
    explicit Groups(std::size_t n) : parent_(n) { std::iota(parent_.begin(), parent_.end(), std::size_t{0}); }
    // Climbs to the root and shortens the path on the way by pointing each visited entry at its
    // grandparent. With parents {0, 0, 1, 2}, Root(3) sets entry 3 to 1, moves there and ends at
    // 0.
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
// (periods that overlap without being the same are FindOverlap's). The
// digest itself where there is no period, else the digest and the period in
// `held`, which keeps them for as long as the key is used.
std::string_view WithPeriod(const Source& s, const std::string& digest, std::deque<std::string>& held) {
    if (!s.period) return digest;
    held.push_back(digest + " " + PeriodText(*s.period));
    return held.back();
}

std::string GroupMessage(const std::vector<Place>& places, const std::vector<std::size_t>& members) {
    const Place& first = places[members.front()];
    std::vector<std::string> wheres;
    for (std::size_t m : members) wheres.push_back(Where(places[m]));
    std::string message =
        first.source->name + " is counted " + TimesWord(static_cast<long>(members.size())) + ": " + wheres.front();
    for (std::size_t k = 1; k < members.size(); ++k) {
        const Place& p = places[members[k]];
        message += k + 1 == members.size() ? ", and " : ", ";
        bool repeated = false;
        for (std::size_t e = 0; e < k; ++e) {
            const Place& earlier = places[members[e]];
            repeated = repeated || (wheres[e] == wheres[k] && earlier.source->name == p.source->name);
        }
        if (p.source->name != first.source->name) message += "as " + p.source->name + " ";
        message += wheres[k];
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
    // The keys are views of the sources' digests, or of `held`.
    std::deque<std::string> held;
    std::unordered_map<std::string_view, std::size_t> by_sha;      // the first place counted as itself
    std::unordered_map<std::string_view, std::size_t> by_history;  // the first that stands for its history
    std::unordered_map<std::string_view, std::size_t> by_records;
    std::unordered_map<FileKey, std::size_t, FileKeyHash> by_identity;  // the first place of each file
    for (std::size_t j = 0; j < places.size(); ++j) {
        const Place& p = places[j];
        const Source& s = *p.source;
        if (s.size == 0) continue;
        // Every later place of one file joins the group of its first.
        if (p.identity)
            if (auto [it, inserted] = by_identity.emplace(KeyOf(*p.identity), j); !inserted) groups.Join(it->second, j);
        // A report file standing for its history meets the same bytes only
        // where they are counted as themselves.
        auto& own = p.stands_for_history ? by_history : by_sha;
        auto& other = p.stands_for_history ? by_sha : by_history;
        const std::string_view sha = WithPeriod(s, s.sha256, held);
        if (auto it = other.find(sha); it != other.end()) groups.Join(it->second, j);
        if (auto [it, inserted] = own.emplace(sha, j); !inserted && !p.stands_for_history) groups.Join(it->second, j);
        if (s.kind == SourceKind::Log && !s.records_sha256.empty())
            if (auto [it, inserted] = by_records.emplace(WithPeriod(s, s.records_sha256, held), j); !inserted)
                groups.Join(it->second, j);
    }
    // The groups of two places or more, each led by its first place, in the
    // order of those.
    std::vector<std::size_t> sizes(places.size(), 0);
    for (std::size_t j = 0; j < places.size(); ++j)
        if (places[j].source->size != 0) sizes[groups.Root(j)] += 1;
    std::vector<std::size_t> group_of(places.size(), places.size());
    std::vector<std::vector<std::size_t>> members;
    for (std::size_t j = 0; j < places.size(); ++j) {
        if (places[j].source->size == 0) continue;
        const std::size_t root = groups.Root(j);
        if (sizes[root] < 2) continue;
        if (group_of[root] == places.size()) {
            group_of[root] = members.size();
            members.emplace_back();
        }
        members[group_of[root]].push_back(j);
    }
    std::vector<CountedTwice> found;
    for (const std::vector<std::size_t>& group : members)
        found.push_back(
            {places[group.front()].source->name, static_cast<int>(group.size()), GroupMessage(places, group)});
    return found;
}

}  // namespace peld
