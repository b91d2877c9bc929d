// Connections: from a "BBS " record to the next "BYE " record or the end of
// the temp log, with the connect time and the messages entered and killed.
#pragma once

#include <string_view>

namespace peld {

struct Pass2;
struct StationTable;

// The day, hour and minute of one record (taken only from the "BBS " and
// "BYE " records that open and close a connection).
struct ConnectionTime {
    float day = 0;
    float hour = 0;
    float minute = 0;
};

// The day (columns 9-10), hour (12-13) and minute (15-16) of a record.
ConnectionTime ConnectionTimeOf(std::string_view record);

// Called with a "BBS " record as the current record; reads on through the temp
// log and returns when the connection has ended. At the end of the temp log
// the channel is closed and the end-of-file flag stays set.
void RunConnection(const Pass2& pass);

// The hours and minutes a connection from `start` to `end` is credited with,
// as the run adds them (HRS and MNS are added unfolded; either may be
// negative). `peld check` uses it to say what a doubtful connection counts.
struct ConnectCredit {
    float hours = 0;
    float minutes = 0;
};
ConnectCredit ConnectTimeCredit(ConnectionTime start, ConnectionTime end);

// Adds the connection's hours to HRS and its minutes to MNS of station
// `station` and of the totals row.
void AddConnectionTime(StationTable& stations, int station, ConnectionTime start, ConnectionTime end);

}  // namespace peld
