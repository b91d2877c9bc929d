/*
 * Writes minutes as page text, exact to the minute or in round hours, and shows hours and minutes
 * already split.
 */
#include "page/hours_text.h"

#include <cmath>

#include "page/shown_number.h"
#include "text/number_form.h"

namespace peld {

std::string HoursAndMinutes(double minutes) {
    std::string out;
    AppendHoursAndMinutes(out, minutes);
    return out;
}

void AppendHoursAndMinutes(std::string& out, double minutes) {
    // Rounded before the split, so 119.6 becomes 120 and reads "2 h 00 min", never "1 h 60 min".
    // Negative input counts as 0.
    const long long whole = minutes > 0 ? std::llround(minutes) : 0;
    const long long m = whole % 60;
    AppendInteger(out, whole / 60);
    out += m < 10 ? " h 0" : " h ";
    AppendInteger(out, m);
    out += " min";
}

std::string RoundHours(double minutes) {
    std::string out;
    AppendRoundHours(out, minutes);
    return out;
}

void AppendRoundHours(std::string& out, double minutes) {
    const long long hours = minutes > 0 ? std::llround(minutes / 60.0) : 0;
    // Below 30 minutes the hours round to 0, zero minutes included; 30 already gives 1.
    if (hours == 0) {
        out += "&lt;1&#160;h";
        return;
    }
    AppendInteger(out, hours);
    out += "&#160;h";
}

void AppendDuration(std::string& out, float hours, float minutes) {
    AppendShownNumber(out, hours);
    out += " h ";
    if (minutes >= 0 && minutes < 10) out += '0';
    AppendShownNumber(out, minutes);
    out += " min";
}

}  // namespace peld
