#include "export/station_export.h"

#include <nlohmann/json.hpp>

#include "history/history_json.h"
#include "merge/held_numbers.h"
#include "text/cp437.h"
#include "text/printable_text.h"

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
// gets U+FFFD for the bytes that are not. The C0 controls are escaped by the
// JSON writer; the C1 controls (U+0080 to U+009F) are escaped here, since a
// terminal that shows the JSON would take them as controls too.
std::string JsonString(const std::string& text) {
    const std::string dumped = nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::string out;
    out.reserve(dumped.size());
    for (std::size_t i = 0; i < dumped.size(); ++i) {
        const auto b = static_cast<unsigned char>(dumped[i]);
        const auto next = i + 1 < dumped.size() ? static_cast<unsigned char>(dumped[i + 1]) : 0;
        if (b == 0xC2 && next >= 0x80 && next <= 0x9F) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[next >> 4];
            out += kHex[next & 15];
            ++i;
        } else {
            out += dumped[i];
        }
    }
    return out;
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

// A cell that begins so is taken by a spreadsheet as a formula (or, after a
// tab or CR, as one once trimmed); a leading quote makes it text.
bool StartsFormula(std::string_view text) {
    return !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
}

// CALL and the counters of one station, without the line end.
void AppendCsvRow(std::string& out, const Station& s) {
    out += CsvCallsign(s.callsign);
    for (float v : s.counters) {
        out += ',';
        out += ExactNumber(v);
    }
    out += ',';
    out += ConnectMinutesText(s.counters);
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

std::string CsvCallsign(std::string_view callsign) {
    // The guard looks at the byte itself: a tab or CR is a glyph once shown.
    return CsvField((StartsFormula(callsign) ? "'" : "") + Cp437ToUtf8Glyphs(callsign));
}

std::string CsvText(std::string_view text) {
    std::string cell = PrintableText(text);
    if (StartsFormula(cell)) cell.insert(0, "'");
    return CsvField(cell);
}

std::string StationsCsv(const StationTable& table) {
    std::string out = CsvHeader();
    out += "\r\n";
    for (const Station& s : table.stations) {
        AppendCsvRow(out, s);
        out += "\r\n";
    }
    return out;
}

std::string PeriodsCsv(const std::vector<ExportPeriod>& periods) {
    std::string out = "PERIOD," + CsvHeader() + "\r\n";
    for (const ExportPeriod& p : periods) {
        const std::string period = CsvText(p.name);
        for (const Station& s : p.table.stations) {
            out += period;
            out += ',';
            AppendCsvRow(out, s);
            out += "\r\n";
        }
    }
    return out;
}

namespace {

// "stations":[…],\n"totals":{…}: a station an object a line, the totals as
// the END line holds them.
void AppendStationsAndTotals(std::string& out, const StationTable& table) {
    out += "\"stations\":[";
    for (std::size_t i = 0; i < table.stations.size(); ++i) {
        const Station& s = table.stations[i];
        out += i == 0 ? "\n" : ",\n";
        out += "{\"call\":";
        out += JsonString(Cp437ToUtf8Glyphs(s.callsign));
        AppendCounters(out, s.counters);
        out += '}';
    }
    out += "],\n\"totals\":{";
    std::string totals;
    AppendCounters(totals, table.totals);
    out.append(totals, 1);  // without its leading comma
    out += '}';
}

}  // namespace

std::string StationsJson(const StationTable& table, const std::vector<std::string>& report_names,
                         const MergedActivity& activity) {
    std::string out = "{\"format\":\"peld-export\",\"version\":1,\"reports\":[";
    for (std::size_t i = 0; i < report_names.size(); ++i) {
        if (i > 0) out += ',';
        out += JsonString(report_names[i]);
    }
    out += "],\n";
    AppendStationsAndTotals(out, table);
    out += ",\n\"activity\":";
    out += activity.Any() ? ActivityToJson(activity.activity) : "null";
    out += ",\"without_activity\":[";
    for (std::size_t i = 0; i < activity.without.size(); ++i) {
        if (i > 0) out += ',';
        out += JsonString(activity.without[i]);
    }
    out += "]}\n";
    return out;
}

std::string PeriodsJson(const std::vector<ExportPeriod>& periods) {
    std::string out = "{\"format\":\"peld-export\",\"version\":1,\"by\":\"period\",\"reports\":[";
    for (std::size_t i = 0; i < periods.size(); ++i) {
        if (i > 0) out += ',';
        out += JsonString(periods[i].report);
    }
    out += "],\n\"periods\":[";
    for (std::size_t i = 0; i < periods.size(); ++i) {
        const ExportPeriod& p = periods[i];
        out += i == 0 ? "\n" : ",\n";
        out += "{\"period\":";
        out += JsonString(p.name);
        out += ",\"report\":";
        out += JsonString(p.report);
        out += ',';
        AppendStationsAndTotals(out, p.table);
        out += ",\"activity\":";
        out += p.activity.Any() ? ActivityToJson(p.activity.activity) : "null";
        out += '}';
    }
    out += "]}\n";
    return out;
}

}  // namespace peld
