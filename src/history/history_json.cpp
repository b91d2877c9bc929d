#include "history/history_json.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "os/sha256.h"

namespace peld {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kFormat = "peld-history";
constexpr int kVersion = 1;
// A history nests three deep (the file, its sources, a source); a later
// writer may add members of its own, but nothing needs more than this. A
// deeper file is refused before it is built, so that nothing that walks the
// parsed value (the library's own printing and freeing) can run out of stack.
constexpr std::size_t kMaxDepth = 32;

std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

Json CellJson(const ActivityCell& cell) { return Json::array({cell.connects, cell.minutes}); }

// A log source's activity: [connects, minutes] cells, the days only those
// with a connection, so that a month is a line of some hundred bytes.
Json ActivityJson(const Activity& a) {
    Json j;
    Json hours = Json::array();
    for (const ActivityCell& cell : a.by_hour) hours.push_back(CellJson(cell));
    j["hours"] = hours;
    Json weekdays = Json::array();
    for (const ActivityCell& cell : a.by_weekday) weekdays.push_back(CellJson(cell));
    j["weekdays"] = weekdays;
    Json days = Json::object();
    for (const auto& [day, cell] : a.by_day) days[DayText(day)] = CellJson(cell);
    j["days"] = days;
    j["sessions"] = a.sessions;
    j["unplaced"] = CellJson(a.unplaced);
    j["unplaced_hour"] = CellJson(a.unplaced_hour);
    j["unended"] = a.unended;
    j["across_restart"] = CellJson(a.doubtful.across_restart);
    j["over_a_day"] = CellJson(a.doubtful.over_a_day);
    return j;
}

Json SourceJson(const Source& s) {
    Json j;
    j["kind"] = s.kind == SourceKind::Log ? "log" : "report";
    j["name"] = s.name;
    j["size"] = s.size;
    j["sha256"] = s.sha256;
    if (s.kind == SourceKind::Log) {
        j["first"] = s.first;
        j["last"] = s.last;
        j["records"] = s.records;
        if (!s.records_sha256.empty()) j["records_sha256"] = s.records_sha256;
        if (s.period) {
            Json period = Json::object();
            if (s.period->from) period["from"] = DayText(*s.period->from);
            if (s.period->to) period["to"] = DayText(*s.period->to);
            if (!s.partial_from.empty()) period["partial_from"] = s.partial_from;
            j["period"] = period;
        }
    }
    if (s.kind == SourceKind::Log && s.activity) j["activity"] = ActivityJson(*s.activity);
    if (!s.via.empty()) j["via"] = s.via;
    return j;
}

// A member name as it may stand in a message: only one of the plain names a
// history uses, never what a damaged file holds in its place.
std::string ShownKey(const std::string& key) {
    bool plain = !key.empty() && key.size() <= 40;
    for (char c : key) plain = plain && ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-');
    return plain ? key : "a member whose name is not shown";
}

// The one reading of the text: each event is looked at before the value is
// built of it (by the library's own builder, `dom_`), so that nothing is
// built past the first fault: the JSON grammar, how deep it nests and a
// member named twice in one object (which the library would keep only once,
// so that a second "sources" could hide the first). The message names the
// place, never the value there.
class Screening final : public nlohmann::json_sax<Json> {
public:
    explicit Screening(Json& top) : dom_(top, false) {}
    std::string error;

    bool null() override { return Value() && dom_.null(); }
    bool boolean(bool v) override { return Value() && dom_.boolean(v); }
    bool number_integer(number_integer_t v) override { return Value() && dom_.number_integer(v); }
    bool number_unsigned(number_unsigned_t v) override { return Value() && dom_.number_unsigned(v); }
    bool number_float(number_float_t v, const string_t& t) override { return Value() && dom_.number_float(v, t); }
    bool string(string_t& v) override { return Value() && dom_.string(v); }
    bool binary(binary_t& v) override { return Value() && dom_.binary(v); }
    bool start_object(std::size_t n) override { return Open(true) && dom_.start_object(n); }
    bool end_object() override { return Close() && dom_.end_object(); }
    bool start_array(std::size_t n) override { return Open(false) && dom_.start_array(n); }
    bool end_array() override { return Close() && dom_.end_array(); }
    bool key(string_t& name) override {
        Level& level = open_.back();
        for (const std::string& k : level.keys)
            if (k == name) {
                error = Place() + " has the member " + ShownKey(name) + " twice";
                return false;
            }
        level.keys.push_back(name);
        level.key = name;
        return dom_.key(name);
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        // The library's text after its "[json.exception.…] " tag says what and
        // where (line and column); what it last read is the file's own text
        // and is left out.
        std::string what = e.what();
        std::size_t tag_end = what.find("] ");
        if (tag_end != std::string::npos) what.erase(0, tag_end + 2);
        std::size_t read = what.find("; last read");
        if (read != std::string::npos) {
            std::size_t expected = what.find("; expected", read);
            what = what.substr(0, read) + (expected == std::string::npos ? "" : what.substr(expected));
        }
        std::size_t number = what.find(" parsing '");  // "number overflow parsing '1e400'"
        if (number != std::string::npos) what.erase(number);
        error = "it is not JSON: " + what;
        return false;
    }

private:
    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    struct Level {
        bool object;
        std::size_t items = 0;
        std::string key;                // the member being read (objects)
        std::vector<std::string> keys;  // every member's name so far (objects)
    };
    std::vector<Level> open_;

    // Where the value being read stands, as the reader's messages name it.
    std::string Place() const {
        std::string place;
        for (std::size_t i = 0; i < open_.size(); ++i) {
            const Level& level = open_[i];
            const bool last = i + 1 == open_.size();
            if (last && level.object) break;  // the object itself, not its member
            if (level.object) {
                if (!place.empty()) place += '.';
                place += ShownKey(level.key);
            } else {
                place += "[" + std::to_string(level.items) + "]";
            }
        }
        return place.empty() ? "the file" : place;
    }
    bool Value() {
        if (!open_.empty() && !open_.back().object) open_.back().items += 1;
        return true;
    }
    bool Open(bool object) {
        if (open_.size() == kMaxDepth) {
            error = "the file nests deeper than " + std::to_string(kMaxDepth) + " levels";
            return false;
        }
        open_.push_back({object, 0, {}, {}});
        return true;
    }
    bool Close() {
        open_.pop_back();
        return Value();
    }
};

// A list of sources, one a line, indented by `indent` (the line of the list itself).
std::string SourcesJson(const std::vector<Source>& sources, const std::string& indent) {
    std::string out = "[";
    for (std::size_t i = 0; i < sources.size(); ++i) {
        out += i == 0 ? "\n  " + indent : ",\n  " + indent;
        out += Dump(SourceJson(sources[i]));
    }
    out += sources.empty() ? "]" : "\n" + indent + "]";
    return out;
}

// A to Z in lower case: a digest is read in either case, and only its hex
// digits can make one.
void LowerCaseAscii(std::string& text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
}

// Reading: every check names the member it looks at, so a hand-edited or
// damaged file says where it went wrong.
struct Reader {
    std::string error;

    bool Fail(const std::string& where, const std::string& what) {
        if (error.empty()) error = where + " " + what;
        return false;
    }

    const Json* Member(const Json& object, const char* key, const std::string& where) {
        auto it = object.find(key);
        if (it == object.end()) {
            Fail(where + "." + key, "is missing");
            return nullptr;
        }
        return &*it;
    }

    bool String(const Json& object, const char* key, const std::string& where, std::string& out) {
        const Json* j = Member(object, key, where);
        if (!j) return false;
        if (!j->is_string()) return Fail(where + "." + key, "is not a string");
        out = j->get<std::string>();
        return true;
    }

    bool Count(const Json& object, const char* key, const std::string& where, std::uint64_t& out) {
        const Json* j = Member(object, key, where);
        if (!j) return false;
        if (!j->is_number_unsigned()) return Fail(where + "." + key, "is not a whole number of 0 or more");
        out = j->get<std::uint64_t>();
        return true;
    }

    bool Sha(const Json& object, const std::string& where, std::string& out) {
        if (!String(object, "sha256", where, out)) return false;
        LowerCaseAscii(out);
        if (!IsSha256Hex(out)) return Fail(where + ".sha256", "is not 64 hexadecimal digits");
        return true;
    }

    // A log's period: {"from": "2026-11-01", "to": "2026-11-30"}, either end
    // left out when it is open, and "partial_from" (a stamp) when it was
    // counted from that line only. Histories written before periods have none.
    bool ReadPeriod(const Json& j, const std::string& where, Source& s) {
        if (!j.is_object()) return Fail(where, "is not an object");
        Period period;
        for (auto [key, end] : {std::pair{"from", &period.from}, std::pair{"to", &period.to}}) {
            if (!j.contains(key)) continue;
            std::string text;
            if (!String(j, key, where, text)) return false;
            *end = ParseDay(text);
            if (!*end) return Fail(where + "." + key, "is not a day (YYYY-MM-DD)");
        }
        if (period.from && period.to && *period.to < *period.from) return Fail(where, "ends before it begins");
        if (j.contains("partial_from") && !String(j, "partial_from", where, s.partial_from)) return false;
        s.period = period;
        return true;
    }

    // [connects, minutes]: the connects 0 or more, the minutes any whole
    // number (a connection's credit may be negative). `place()` names it, made
    // only for a message: a history holds some sixty cells.
    template <typename Place>
    bool ReadCell(const Json& j, const Place& place, ActivityCell& cell) {
        if (!j.is_array() || j.size() != 2) return Fail(place(), "is not a pair [connects, minutes]");
        if (!j[0].is_number_unsigned()) return Fail(place() + "[0]", "is not a whole number of 0 or more");
        if (!j[1].is_number_integer()) return Fail(place() + "[1]", "is not a whole number");
        if (j[1].is_number_unsigned() && j[1].get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
            return Fail(place() + "[1]", "is too large");
        cell.connects = j[0].get<std::uint64_t>();
        cell.minutes = j[1].get<std::int64_t>();
        return true;
    }

    template <std::size_t N>
    bool ReadCells(const Json& object, const char* key, const std::string& where, std::array<ActivityCell, N>& cells) {
        const Json* j = Member(object, key, where);
        if (!j) return false;
        const std::string place = where + "." + key;
        if (!j->is_array() || j->size() != N) return Fail(place, "is not a list of " + std::to_string(N) + " pairs");
        for (std::size_t i = 0; i < N; ++i)
            if (!ReadCell((*j)[i], [&] { return place + "[" + std::to_string(i) + "]"; }, cells[i])) return false;
        return true;
    }

    bool ReadActivity(const Json& j, const std::string& where, Activity& a) {
        if (!j.is_object()) return Fail(where, "is not an object");
        if (!ReadCells(j, "hours", where, a.by_hour) || !ReadCells(j, "weekdays", where, a.by_weekday)) return false;
        const Json* days = Member(j, "days", where);
        if (!days) return false;
        if (!days->is_object()) return Fail(where + ".days", "is not an object");
        for (auto it = days->begin(); it != days->end(); ++it) {
            // ParseDay takes a day only as DayText writes it (four digits of
            // year, two of month and of day), so that one day has one key.
            const std::optional<Date> day = ParseDay(it.key());
            if (!day) return Fail(where + ".days", "holds a member that is not a day (YYYY-MM-DD)");
            const auto place = [&] { return where + ".days." + it.key(); };
            if (!ReadCell(it.value(), place, a.by_day[*day])) return false;
        }
        const Json* sessions = Member(j, "sessions", where);
        if (!sessions) return false;
        if (!sessions->is_array() || sessions->size() != a.sessions.size())
            return Fail(where + ".sessions", "is not a list of " + std::to_string(a.sessions.size()) + " counts");
        for (std::size_t i = 0; i < a.sessions.size(); ++i) {
            if (!(*sessions)[i].is_number_unsigned())
                return Fail(where + ".sessions[" + std::to_string(i) + "]", "is not a whole number of 0 or more");
            a.sessions[i] = (*sessions)[i].get<std::uint64_t>();
        }
        if (!Count(j, "unended", where, a.unended)) return false;
        for (auto [key, cell] : {std::pair{"unplaced", &a.unplaced}, std::pair{"unplaced_hour", &a.unplaced_hour},
                                 std::pair{"across_restart", &a.doubtful.across_restart},
                                 std::pair{"over_a_day", &a.doubtful.over_a_day}}) {
            const Json* c = Member(j, key, where);
            const char* const name = key;  // a binding of the loop cannot be captured by every compiler
            const auto place = [&] { return where + "." + name; };
            if (!c || !ReadCell(*c, place, *cell)) return false;
        }
        return true;
    }

    bool ReadSource(const Json& j, const std::string& where, Source& s) {
        if (!j.is_object()) return Fail(where, "is not an object");
        std::string kind;
        if (!String(j, "kind", where, kind)) return false;
        if (kind == "log")
            s.kind = SourceKind::Log;
        else if (kind == "report")
            s.kind = SourceKind::Report;
        else
            return Fail(where + ".kind", "is neither \"log\" nor \"report\"");
        if (!String(j, "name", where, s.name) || !Count(j, "size", where, s.size) || !Sha(j, where, s.sha256))
            return false;
        if (s.kind == SourceKind::Log && (!String(j, "first", where, s.first) || !String(j, "last", where, s.last) ||
                                          !Count(j, "records", where, s.records)))
            return false;
        if (s.kind == SourceKind::Log && j.contains("records_sha256")) {
            if (!String(j, "records_sha256", where, s.records_sha256)) return false;
            LowerCaseAscii(s.records_sha256);
            if (!IsSha256Hex(s.records_sha256)) return Fail(where + ".records_sha256", "is not 64 hexadecimal digits");
        }
        if (s.kind == SourceKind::Log && j.contains("period") && !ReadPeriod(j["period"], where + ".period", s))
            return false;
        // Kept since a batch collects when the board is busy; older histories
        // have none.
        if (s.kind == SourceKind::Log && j.contains("activity")) {
            Activity activity;
            if (!ReadActivity(j["activity"], where + ".activity", activity)) return false;
            s.activity = std::move(activity);
        }
        if (j.contains("via") && !String(j, "via", where, s.via)) return false;
        return true;
    }

    bool ReadHistory(const Json& top, History& h) {
        if (!top.is_object()) return Fail("the file", "is not a JSON object");
        auto format = top.find("format");
        if (format == top.end() || !format->is_string() || format->get<std::string>() != kFormat)
            return Fail("the file", "is not a peld history (\"format\" is not \"peld-history\")");
        const Json* version = Member(top, "version", "the history");
        if (!version) return false;
        if (!version->is_number_integer()) return Fail("its version", "is not a whole number");
        if (version->is_number_unsigned() && version->get<std::uint64_t>() > kVersion)
            return Fail("its version", "is later than the one this peld reads (1)");
        if (version->get<long long>() != kVersion) return Fail("its version", "is not the one this peld reads (1)");
        const Json* report = Member(top, "report", "the history");
        if (!report) return false;
        if (!report->is_object()) return Fail("report", "is not an object");
        if (!String(*report, "name", "report", h.report_name) || !Sha(*report, "report", h.report_sha256)) return false;
        if (report->contains("size") && !Count(*report, "size", "report", h.report_size)) return false;
        const Json* sources = Member(top, "sources", "the history");
        if (!sources) return false;
        if (!sources->is_array()) return Fail("sources", "is not an array");
        // Every report file a batch writes has its counts from at least one
        // file: an empty list could only hide what the report file holds.
        if (!ReadSources(*sources, "sources", h.sources) || !ReadThrough(top, "", h.through)) return false;
        // Written by a batch since it keeps the generation it replaces; older
        // histories have none.
        if (auto previous = top.find("previous"); previous != top.end()) {
            if (!previous->is_object()) return Fail("previous", "is not an object");
            Generation g;
            const Json* prev_report = Member(*previous, "report", "previous");
            if (!prev_report) return false;
            if (!prev_report->is_object()) return Fail("previous.report", "is not an object");
            if (!Sha(*prev_report, "previous.report", g.report_sha256)) return false;
            const Json* prev_sources = Member(*previous, "sources", "previous");
            if (!prev_sources) return false;
            if (!prev_sources->is_array()) return Fail("previous.sources", "is not an array");
            if (!ReadSources(*prev_sources, "previous.sources", g.sources) ||
                !ReadThrough(*previous, "previous.", g.through))
                return false;
            h.previous = std::move(g);
        }
        return true;
    }

    bool ReadSources(const Json& list, const std::string& where, std::vector<Source>& out) {
        if (list.empty()) return Fail(where, "is empty: a history names at least one source");
        out.resize(list.size());
        for (std::size_t i = 0; i < list.size(); ++i)
            if (!ReadSource(list[i], where + "[" + std::to_string(i) + "]", out[i])) return false;
        return true;
    }

    // Written since histories keep the report files their sources came
    // through; older ones have none.
    bool ReadThrough(const Json& object, const std::string& prefix, std::vector<Source>& out) {
        auto through = object.find("through");
        if (through == object.end()) return true;
        if (!through->is_array()) return Fail(prefix + "through", "is not an array");
        out.resize(through->size());
        for (std::size_t i = 0; i < through->size(); ++i) {
            const std::string where = prefix + "through[" + std::to_string(i) + "]";
            if (!ReadSource((*through)[i], where, out[i])) return false;
            if (out[i].kind != SourceKind::Report) return Fail(where + ".kind", "is not \"report\"");
        }
        return true;
    }
};

// A history in the JSON that histories are written in, read straight into its
// structures in one pass: objects, arrays, strings of printable ASCII without
// escapes, whole numbers (a sign only on a cell's minutes), true, false and
// null, every member read where Reader reads it and as it reads it. It takes
// a text only where Reader would take the same history from the library's
// value of it, and gives up on anything else (an escape, a byte of 128 or
// more, a fraction, a byte order mark, a member named twice or nested too
// deep, a member missing or of another kind, a report file's source with a
// log's members, damage), which goes to the library's parser and Reader: they
// take it or say what is wrong, so that every refusal has one wording. This
// reading only spares the value tree, built and freed again for each of the
// histories every merge reads by the thousand.
class PlainHistory {
public:
    explicit PlainHistory(std::string_view bytes) : p_(bytes.data()), end_(bytes.data() + bytes.size()) {}

    // False, with `h` to be thrown away, for anything it leaves to Reader.
    bool Read(History& h) {
        if (!ReadTop(h)) return false;
        SkipBlanks();
        return p_ == end_;
    }

private:
    const char* p_;
    const char* end_;

    // The members of one object met so far: those it reads by their place in
    // the object's list of names, any other by its name, so that a member
    // named twice is seen (the library's reading refuses it).
    class Members {
    public:
        static constexpr int kOther = -1;  // a member it does not read
        static constexpr int kTwice = -2;  // a member met before

        template <std::size_t N>
        int Of(std::string_view key, const std::array<std::string_view, N>& names) {
            for (std::size_t i = 0; i < N; ++i) {
                if (names[i] != key) continue;
                const std::uint32_t bit = std::uint32_t{1} << i;
                if (known_ & bit) return kTwice;
                known_ |= bit;
                return static_cast<int>(i);
            }
            for (std::string_view other : others_)
                if (other == key) return kTwice;
            others_.push_back(key);
            return kOther;
        }
        bool Has(std::initializer_list<int> places) const {
            for (int i : places)
                if ((known_ >> i & 1) == 0) return false;
            return true;
        }
        bool HasAny(std::initializer_list<int> places) const {
            for (int i : places)
                if (known_ >> i & 1) return true;
            return false;
        }

    private:
        std::uint32_t known_ = 0;
        std::vector<std::string_view> others_;
    };

    // The loops over bytes go by a local pointer: a char read may alias
    // anything, p_ as well, which would be written back at every byte.
    void SkipBlanks() {
        const char* p = p_;
        while (p < end_ && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) ++p;
        p_ = p;
    }
    bool Take(char c) {
        SkipBlanks();
        if (p_ == end_ || *p_ != c) return false;
        ++p_;
        return true;
    }
    bool Text(std::string_view& text) {
        if (!Take('"')) return false;
        const char* const begin = p_;
        const char* p = begin;
        while (p < end_ && *p != '"') {
            if (*p < 0x20 || *p > 0x7e || *p == '\\') return false;
            ++p;
        }
        if (p == end_) return false;
        text = std::string_view(begin, static_cast<std::size_t>(p - begin));
        p_ = p + 1;
        return true;
    }
    bool Text(std::string& out) {
        std::string_view text;
        if (!Text(text)) return false;
        out.assign(text);
        return true;
    }
    bool Word(std::string_view word) {
        if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
            return false;
        p_ += word.size();
        return true;
    }
    // Digits where the reading stands, no sign and no leading zero; up to 19
    // of them always fit in 64 bits.
    bool Digits(std::uint64_t& v) {
        const char* const begin = p_;
        const char* p = begin;
        std::uint64_t value = 0;  // wraps only past 19 digits, which are given up on
        for (; p < end_ && *p >= '0' && *p <= '9'; ++p) value = value * 10 + static_cast<std::uint64_t>(*p - '0');
        p_ = p;
        const std::size_t digits = static_cast<std::size_t>(p - begin);
        if (digits == 0 || digits > 19 || (digits > 1 && *begin == '0')) return false;
        v = value;
        return true;
    }
    bool Count(std::uint64_t& v) {
        SkipBlanks();
        return Digits(v);
    }
    // A cell's minutes: a whole number within 64 bits with its sign (neither
    // -0 nor the lowest, which the library reads but no writer writes).
    bool Minutes(std::int64_t& v) {
        SkipBlanks();
        const bool negative = p_ < end_ && *p_ == '-';
        if (negative) ++p_;
        std::uint64_t magnitude = 0;
        if (!Digits(magnitude) || magnitude > static_cast<std::uint64_t>(INT64_MAX) || (negative && magnitude == 0))
            return false;
        v = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
        return true;
    }
    bool Sha(std::string& out) {
        if (!Text(out)) return false;
        LowerCaseAscii(out);
        return IsSha256Hex(out);
    }

    // An object, each member given to `member` with the reading on its value;
    // a false from it ends the reading.
    template <typename Member>
    bool Object(Member&& member) {
        if (!Take('{')) return false;
        if (Take('}')) return true;
        do {
            std::string_view key;
            if (!Text(key) || !Take(':') || !member(key)) return false;
        } while (Take(','));
        return Take('}');
    }
    template <typename Item>
    bool Array(Item&& item) {
        if (!Take('[')) return false;
        if (Take(']')) return true;
        do {
            if (!item()) return false;
        } while (Take(','));
        return Take(']');
    }

    // A value no reading knows (what a later writer may add), `depth` the
    // level it would open: passed over, its nesting and its members named
    // twice looked at as the library's reading looks at them.
    bool Skip(std::size_t depth) {
        SkipBlanks();
        if (p_ == end_) return false;
        switch (*p_) {
            case '{': {
                if (depth >= kMaxDepth) return false;
                Members seen;
                static constexpr std::array<std::string_view, 0> kNone{};
                return Object(
                    [&](std::string_view key) { return seen.Of(key, kNone) == Members::kOther && Skip(depth + 1); });
            }
            case '[':
                if (depth >= kMaxDepth) return false;
                return Array([&] { return Skip(depth + 1); });
            case '"': {
                std::string_view text;
                return Text(text);
            }
            case 't': return Word("true");
            case 'f': return Word("false");
            case 'n': return Word("null");
            default: {
                std::uint64_t v = 0;
                return Digits(v);
            }
        }
    }

    bool ReadCell(ActivityCell& cell) {
        return Take('[') && Count(cell.connects) && Take(',') && Minutes(cell.minutes) && Take(']');
    }
    template <std::size_t N>
    bool ReadCells(std::array<ActivityCell, N>& cells) {
        std::size_t i = 0;
        return Array([&] { return i < N && ReadCell(cells[i++]); }) && i == N;
    }

    bool ReadActivity(Activity& a, std::size_t depth) {
        static constexpr std::array<std::string_view, 9> kNames = {"hours",         "weekdays",       "days",
                                                                   "sessions",      "unended",        "unplaced",
                                                                   "unplaced_hour", "across_restart", "over_a_day"};
        enum { kHours, kWeekdays, kDays, kSessions, kUnended, kUnplaced, kUnplacedHour, kAcrossRestart, kOverADay };
        Members seen;
        const bool read = Object([&](std::string_view key) {
            switch (seen.Of(key, kNames)) {
                case kHours: return ReadCells(a.by_hour);
                case kWeekdays: return ReadCells(a.by_weekday);
                case kDays:
                    return Object([&](std::string_view day_text) {
                        // One day has one key (ParseDay takes a day only as
                        // DayText writes it): a day met again is a member twice.
                        const std::optional<Date> day = ParseDay(day_text);
                        return day && !a.by_day.Find(*day) && ReadCell(a.by_day[*day]);
                    });
                case kSessions: {
                    std::size_t i = 0;
                    return Array([&] { return i < a.sessions.size() && Count(a.sessions[i++]); }) &&
                           i == a.sessions.size();
                }
                case kUnended: return Count(a.unended);
                case kUnplaced: return ReadCell(a.unplaced);
                case kUnplacedHour: return ReadCell(a.unplaced_hour);
                case kAcrossRestart: return ReadCell(a.doubtful.across_restart);
                case kOverADay: return ReadCell(a.doubtful.over_a_day);
                case Members::kOther: return Skip(depth + 1);
                default: return false;
            }
        });
        return read && seen.Has({kHours, kWeekdays, kDays, kSessions, kUnended, kUnplaced, kUnplacedHour,
                                 kAcrossRestart, kOverADay});
    }

    bool ReadPeriod(Source& s, std::size_t depth) {
        static constexpr std::array<std::string_view, 3> kNames = {"from", "to", "partial_from"};
        enum { kFrom, kTo, kPartialFrom };
        Period period;
        Members seen;
        const auto day = [&](std::optional<Date>& end) {
            std::string_view text;
            if (!Text(text)) return false;
            end = ParseDay(text);
            return end.has_value();
        };
        const bool read = Object([&](std::string_view key) {
            switch (seen.Of(key, kNames)) {
                case kFrom: return day(period.from);
                case kTo: return day(period.to);
                case kPartialFrom: return Text(s.partial_from);
                case Members::kOther: return Skip(depth + 1);
                default: return false;
            }
        });
        if (!read || (period.from && period.to && *period.to < *period.from)) return false;
        s.period = period;
        return true;
    }

    bool ReadSource(Source& s, std::size_t depth) {
        static constexpr std::array<std::string_view, 11> kNames = {"kind",   "name",     "size",    "sha256",
                                                                    "first",  "last",     "records", "records_sha256",
                                                                    "period", "activity", "via"};
        enum { kKind, kName, kSize, kSha, kFirst, kLast, kRecords, kRecordsSha, kPeriod, kActivity, kVia };
        Members seen;
        const bool read = Object([&](std::string_view key) {
            switch (seen.Of(key, kNames)) {
                case kKind: {
                    std::string_view kind;
                    if (!Text(kind)) return false;
                    s.kind = kind == "log" ? SourceKind::Log : SourceKind::Report;
                    return kind == "log" || kind == "report";
                }
                case kName: return Text(s.name);
                case kSize: return Count(s.size);
                case kSha: return Sha(s.sha256);
                case kFirst: return Text(s.first);
                case kLast: return Text(s.last);
                case kRecords: return Count(s.records);
                case kRecordsSha: return Sha(s.records_sha256);
                case kPeriod: return ReadPeriod(s, depth + 1);
                case kActivity: s.activity = Activity(); return ReadActivity(*s.activity, depth + 1);
                case kVia: return Text(s.via);
                case Members::kOther: return Skip(depth + 1);
                default: return false;
            }
        });
        if (!read || !seen.Has({kKind, kName, kSize, kSha})) return false;
        // Reader passes over a log's members in a report file's source, as
        // members it does not know: left to it.
        if (s.kind == SourceKind::Report)
            return !seen.HasAny({kFirst, kLast, kRecords, kRecordsSha, kPeriod, kActivity});
        return seen.Has({kFirst, kLast, kRecords});
    }

    // A list of sources, `through` the report files they came through (no
    // log among them, and the list may be empty).
    bool ReadSources(std::vector<Source>& out, bool through, std::size_t depth) {
        const bool read = Array([&] {
            Source& s = out.emplace_back();
            return ReadSource(s, depth + 1) && !(through && s.kind == SourceKind::Log);
        });
        return read && (through || !out.empty());
    }

    bool ReadPrevious(History& h, std::size_t depth) {
        static constexpr std::array<std::string_view, 3> kNames = {"report", "sources", "through"};
        enum { kReport, kSources, kThrough };
        static constexpr std::array<std::string_view, 1> kReportNames = {"sha256"};
        Generation g;
        Members seen;
        const bool read = Object([&](std::string_view key) {
            switch (seen.Of(key, kNames)) {
                case kReport: {
                    Members report;
                    return Object([&](std::string_view report_key) {
                               switch (report.Of(report_key, kReportNames)) {
                                   case 0: return Sha(g.report_sha256);
                                   case Members::kOther: return Skip(depth + 2);
                                   default: return false;
                               }
                           }) &&
                           report.Has({0});
                }
                case kSources: return ReadSources(g.sources, false, depth + 1);
                case kThrough: return ReadSources(g.through, true, depth + 1);
                case Members::kOther: return Skip(depth + 1);
                default: return false;
            }
        });
        if (!read || !seen.Has({kReport, kSources})) return false;
        h.previous = std::move(g);
        return true;
    }

    bool ReadReport(History& h, std::size_t depth) {
        static constexpr std::array<std::string_view, 3> kNames = {"name", "sha256", "size"};
        enum { kName, kSha, kSize };
        Members seen;
        const bool read = Object([&](std::string_view key) {
            switch (seen.Of(key, kNames)) {
                case kName: return Text(h.report_name);
                case kSha: return Sha(h.report_sha256);
                case kSize: return Count(h.report_size);
                case Members::kOther: return Skip(depth + 1);
                default: return false;
            }
        });
        return read && seen.Has({kName, kSha});
    }

    bool ReadTop(History& h) {
        static constexpr std::array<std::string_view, 6> kNames = {"format",  "version", "report",
                                                                   "sources", "through", "previous"};
        enum { kFormatMember, kVersionMember, kReport, kSources, kThrough, kPrevious };
        Members seen;
        const bool read = Object([&](std::string_view key) {
            switch (seen.Of(key, kNames)) {
                case kFormatMember: {
                    std::string_view format;
                    return Text(format) && format == kFormat;
                }
                case kVersionMember: {
                    std::uint64_t version = 0;
                    return Count(version) && version == static_cast<std::uint64_t>(kVersion);
                }
                case kReport: return ReadReport(h, 1);
                case kSources: return ReadSources(h.sources, false, 1);
                case kThrough: return ReadSources(h.through, true, 1);
                case kPrevious: return ReadPrevious(h, 1);
                case Members::kOther: return Skip(1);
                default: return false;
            }
        });
        return read && seen.Has({kFormatMember, kVersionMember, kReport, kSources});
    }
};

}  // namespace

std::string ActivityToJson(const Activity& activity) { return Dump(ActivityJson(activity)); }

std::string HistoryToJson(const History& history) {
    Json report;
    report["name"] = history.report_name;
    report["sha256"] = history.report_sha256;
    if (history.report_size > 0) report["size"] = history.report_size;
    std::string out = "{\n  \"format\": \"";
    out += kFormat;
    out += "\",\n  \"version\": " + std::to_string(kVersion) + ",\n  \"report\": " + Dump(report) + ",\n";
    out += "  \"sources\": " + SourcesJson(history.sources, "  ");
    if (!history.through.empty()) out += ",\n  \"through\": " + SourcesJson(history.through, "  ");
    if (history.previous) {
        Json previous_report;
        previous_report["name"] = history.report_name;
        previous_report["sha256"] = history.previous->report_sha256;
        out += ",\n  \"previous\": {\n    \"report\": " + Dump(previous_report) +
               ",\n    \"sources\": " + SourcesJson(history.previous->sources, "    ");
        if (!history.previous->through.empty())
            out += ",\n    \"through\": " + SourcesJson(history.previous->through, "    ");
        out += "\n  }";
    }
    out += "\n}\n";
    return out;
}

std::optional<History> ReadPlainHistory(std::string_view bytes) {
    History h;
    if (!PlainHistory(bytes).Read(h)) return std::nullopt;
    return h;
}

HistoryParse ParseHistory(std::string_view bytes) {
    if (std::optional<History> plain = ReadPlainHistory(bytes)) return {std::move(plain), {}};
    Json top;
    try {
        Screening screening(top);
        if (!Json::sax_parse(bytes.begin(), bytes.end(), &screening)) return {std::nullopt, screening.error};
    } catch (const Json::exception&) {
        return {std::nullopt, "it is not JSON: it cannot be read whole"};
    }
    Reader reader;
    History h;
    if (!reader.ReadHistory(top, h)) return {std::nullopt, reader.error};
    return {std::move(h), {}};
}

}  // namespace peld
