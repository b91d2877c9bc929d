#include "history/history_json.h"

#include <nlohmann/json.hpp>

#include <cctype>

#include "os/sha256.h"

namespace peld {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kFormat = "peld-history";
constexpr int kVersion = 1;

std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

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
        if (s.period) {
            Json period = Json::object();
            if (s.period->from) period["from"] = DayText(*s.period->from);
            if (s.period->to) period["to"] = DayText(*s.period->to);
            j["period"] = period;
        }
    }
    if (!s.via.empty()) j["via"] = s.via;
    return j;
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
        for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (!IsSha256Hex(out)) return Fail(where + ".sha256", "is not 64 hexadecimal digits");
        return true;
    }

    // A log's period: {"from": "2026-11-01", "to": "2026-11-30"}, either end
    // left out when it is open. Histories written before periods have none.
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
        s.period = period;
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
        if (s.kind == SourceKind::Log &&
            (!String(j, "first", where, s.first) || !String(j, "last", where, s.last) ||
             !Count(j, "records", where, s.records)))
            return false;
        if (s.kind == SourceKind::Log && j.contains("period") && !ReadPeriod(j["period"], where + ".period", s))
            return false;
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
        if (!version->is_number_integer() || version->get<long long>() != kVersion)
            return Fail("its version", Dump(*version) + " is not the one this peld reads (1)");
        const Json* report = Member(top, "report", "the history");
        if (!report) return false;
        if (!report->is_object()) return Fail("report", "is not an object");
        if (!String(*report, "name", "report", h.report_name) || !Sha(*report, "report", h.report_sha256))
            return false;
        const Json* sources = Member(top, "sources", "the history");
        if (!sources) return false;
        if (!sources->is_array()) return Fail("sources", "is not an array");
        h.sources.resize(sources->size());
        for (std::size_t i = 0; i < sources->size(); ++i)
            if (!ReadSource((*sources)[i], "sources[" + std::to_string(i) + "]", h.sources[i])) return false;
        return true;
    }
};

}  // namespace

std::string HistoryToJson(const History& history) {
    Json report;
    report["name"] = history.report_name;
    report["sha256"] = history.report_sha256;
    std::string out = "{\n  \"format\": \"";
    out += kFormat;
    out += "\",\n  \"version\": " + std::to_string(kVersion) + ",\n  \"report\": " + Dump(report) + ",\n";
    out += "  \"sources\": [";
    for (std::size_t i = 0; i < history.sources.size(); ++i) {
        out += i == 0 ? "\n    " : ",\n    ";
        out += Dump(SourceJson(history.sources[i]));
    }
    out += history.sources.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

HistoryParse ParseHistory(std::string_view bytes) {
    Json top;
    try {
        top = Json::parse(bytes.begin(), bytes.end());
    } catch (const Json::exception& e) {
        // The library's text after its "[json.exception.…] " tag says what and
        // where (line and column).
        std::string what = e.what();
        std::size_t tag_end = what.find("] ");
        if (tag_end != std::string::npos) what.erase(0, tag_end + 2);
        return {std::nullopt, "it is not JSON: " + what};
    }
    Reader reader;
    History h;
    if (!reader.ReadHistory(top, h)) return {std::nullopt, reader.error};
    return {std::move(h), {}};
}

}  // namespace peld
