#include "export/station_export.h"

#include <nlohmann/json.hpp>

#include "text/cp437.h"
#include "export/number_text.h"

namespace peld {

namespace {

// The column of the connect time in minutes, after the counters.
constexpr std::string_view kMinutesName = "MINUTES";

std::string CsvHeader() {
    std::string header(kCallsignName);
    for (std::string_view name : kCounterNames) {
        header += ',';
        header += name;
    }
    header += ',';
    header += kMinutesName;
    return header;
}

// A JSON string; text that is not valid UTF-8 (a file name can be anything)
// gets U+FFFD for the bytes that are not.
std::string JsonString(const std::string& text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void AppendCounters(std::string& out, const Counters& c) {
    for (int k = 0; k < kCounterCount; ++k) {
        out += ",\"";
        out += CounterKey(static_cast<Counter>(k));
        out += "\":";
        out += ExactNumber(c[static_cast<std::size_t>(k)]);
    }
    out += ",\"minutes\":";
    out += ConnectMinutesText(c);
}

}  // namespace

std::string CsvField(const std::string& text) {
    bool quote = !text.empty() && (text.front() == ' ' || text.back() == ' ');
    for (char c : text)
        if (c == ',' || c == '"' || c == '\r' || c == '\n') quote = true;
    if (!quote) return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

std::string StationsCsv(const StationTable& table) {
    std::string out = CsvHeader();
    out += "\r\n";
    for (const Station& s : table.stations) {
        out += CsvField(Cp437ToUtf8(s.callsign));
        for (float v : s.counters) {
            out += ',';
            out += ExactNumber(v);
        }
        out += ',';
        out += ConnectMinutesText(s.counters);
        out += "\r\n";
    }
    return out;
}

std::string StationsJson(const StationTable& table, const std::vector<std::string>& report_names) {
    std::string out = "{\"format\":\"peld-export\",\"version\":1,\"reports\":[";
    for (std::size_t i = 0; i < report_names.size(); ++i) {
        if (i > 0) out += ',';
        out += JsonString(report_names[i]);
    }
    out += "],\n\"stations\":[";
    for (std::size_t i = 0; i < table.stations.size(); ++i) {
        const Station& s = table.stations[i];
        out += i == 0 ? "\n" : ",\n";
        out += "{\"call\":";
        out += JsonString(Cp437ToUtf8(s.callsign));
        AppendCounters(out, s.counters);
        out += '}';
    }
    out += "],\n\"totals\":{";
    std::string totals;
    AppendCounters(totals, table.totals);
    out.append(totals, 1);  // without its leading comma
    out += "}}\n";
    return out;
}

}  // namespace peld
