// Log lines and logs for the pass-1 tests.
#pragma once

#include <string>
#include <vector>

namespace peld::test {

// A record with the time stamp in columns 1 to 25, then the event word and the
// callsign as given, then a number, filled with dots to `length` characters.
inline std::string LogLine(const std::string& event_and_call, int n, std::size_t length = 45) {
    std::string s = "Mon Dec 20 10:00:09 2026 " + event_and_call + "      #" + std::to_string(n) + " ";
    if (s.size() < length) s.append(length - s.size(), '.');
    return s;
}

// Records ended by CR LF, as a log or a temp log holds them.
inline std::string CrLfLines(const std::vector<std::string>& records, std::size_t cut = std::string::npos) {
    std::string out;
    for (const std::string& r : records) {
        out += r.substr(0, cut);
        out += "\r\n";
    }
    return out;
}

}  // namespace peld::test
