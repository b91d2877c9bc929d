// Log lines and logs as the tests build them: a time stamp, the event word
// from column 26, the callsign after it, and records ended by CR LF.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace peld::test {

// The time stamp of a log line with the blank after it, so that the event
// word starts at column 26: "Mon Dec 20 10:00:00 2026 ".
inline std::string Stamp(int day, int hour, int minute, std::string_view month = "Dec", int year = 2026) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "Mon %.3s %02d %02d:%02d:00 %04d ", month.data(), day, hour, minute, year);
    return buf;
}

// The record filled with `fill` to `length` characters (as it is when longer).
inline std::string PadTo(std::string record, std::size_t length, char fill = ' ') {
    if (record.size() < length) record.append(length - record.size(), fill);
    return record;
}

// A record with the time stamp in columns 1 to 25, then the event word and the
// callsign as given, then a number, filled with dots to `length` characters.
inline std::string LogLine(const std::string& event_and_call, int n, std::size_t length = 45) {
    return PadTo("Mon Dec 20 10:00:09 2026 " + event_and_call + "      #" + std::to_string(n) + " ", length, '.');
}

// Records ended by CR LF, as a log or a temp log holds them; each cut to
// `cut` characters.
inline std::string CrLfLines(const std::vector<std::string>& records, std::size_t cut = std::string::npos) {
    std::string out;
    for (const std::string& r : records) {
        out += r.substr(0, cut);
        out += "\r\n";
    }
    return out;
}

}  // namespace peld::test
