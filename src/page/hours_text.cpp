#include "page/hours_text.h"

#include <cmath>

namespace peld {

std::string HoursAndMinutes(double minutes) {
    const long long whole = minutes > 0 ? std::llround(minutes) : 0;
    const long long m = whole % 60;
    return std::to_string(whole / 60) + " h " + (m < 10 ? "0" : "") + std::to_string(m) + " min";
}

std::string RoundHours(double minutes) {
    const long long hours = minutes > 0 ? std::llround(minutes / 60.0) : 0;
    return hours == 0 ? "&lt;1&#160;h" : std::to_string(hours) + "&#160;h";
}

}  // namespace peld
