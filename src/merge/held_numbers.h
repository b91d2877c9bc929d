// Numbers of the exports, the page and the table's merges: each value as a
// report file holds it, in the shortest form that reads back as exactly that
// value, and the sums shown beside them (the connect time in minutes, the
// messages) worked out from the shown values themselves.
#pragma once

#include <string>

#include "ingest/station_table.h"

namespace peld {

// The value a report file holds for `value`: written in the report file's
// number form (seven significant digits) and read back by the report reader.
// A merge shows what the report cycle on the same files would write, to the
// last digit: 32666492 is held as 3.266649E+07 and reads back as 32666490.
float HeldInReportFile(float value);
// Every counter of every station and of the totals, so.
void HoldAsReportFile(StationTable& table);

// The shortest decimal that reads back as the same single-precision value,
// without an exponent: 3, 0.5, 50.8, -2.25, 10000000.
std::string ExactNumber(float value);
std::string ExactNumber(double value);

// 60 x HRS + MNS, and ST + SP + SB, of the values as ExactNumber shows them,
// in exact decimal arithmetic: HRS 4 and MNS 50.8 give "290.8" (not the sum
// of the binary values, 290.79999923706055).
std::string ConnectMinutesText(const Counters& c);
std::string MessagesText(const Counters& c);

// The same sums in double precision, for ordering and for the charts' bars.
double ConnectMinutes(const Counters& c);
double Messages(const Counters& c);

}  // namespace peld
