// Connect time on the page, in one form throughout: hours and minutes.
#pragma once

#include <string>

namespace peld {

// Whole minutes as "12 h 05 min" (rounded to the minute; "0 h 00 min" for
// none or less than half a minute).
std::string HoursAndMinutes(double minutes);
void AppendHoursAndMinutes(std::string& out, double minutes);

// A heat map cell's text, where twelve share a line: the whole hours, "31 h",
// rounded, or "<1 h" below half an hour; the exact time is the cell's label.
std::string RoundHours(double minutes);
void AppendRoundHours(std::string& out, double minutes);

// Hours and minutes as a report file holds them, each shown exactly, the
// minutes with two digits before the point: "12 h 05 min", "4 h 50.8 min".
void AppendDuration(std::string& out, float hours, float minutes);

}  // namespace peld
