// Numbers of the exports: in a form that reads back as exactly the counter's
// value, and the connect time in minutes.
#pragma once

#include <string>

#include "ingest/station_table.h"

namespace peld {

// The shortest decimal that reads back as the same single-precision value,
// without an exponent: 3, 0.5, -2.25, 10000000.
std::string ExactNumber(float value);
std::string ExactNumber(double value);

// 60 x HRS + MNS, worked out in double precision, where the sum of two
// single-precision counters is exact for every count a log can give.
double ConnectMinutes(const Counters& c);

// ST + SP + SB: the messages a station entered.
double Messages(const Counters& c);

}  // namespace peld
