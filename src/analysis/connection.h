// Connections: from a "BBS " record to the next "BYE " record or the end of
// the temp log, with the connect time and the messages entered and killed.
#pragma once

#include <cstdint>
#include <optional>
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
// `station` and of the totals row; returns what was added.
ConnectCredit AddConnectionTime(StationTable& stations, int station, ConnectionTime start, ConnectionTime end);

// A connection as pass 2 has just counted it, told by the code that counts
// it, so that whatever is collected of connections (when a board is busy)
// holds exactly what the run counted. The views are valid during the call only.
struct CountedConnection {
    int station = 0;
    std::string_view callsign;  // the station's, as its temp log is named
    std::string_view bbs;       // the "BBS " record that opened it
    // The line of the temp log the BBS record stands on, from 1 (every line
    // read counts, duplicates too): the station's records in the order pass 1
    // wrote them.
    std::uint64_t bbs_line = 0;
    // The "BYE " record that ended it; none when the temp log ended inside
    // it, and then no time was credited.
    std::optional<std::string_view> bye;
    ConnectCredit credit;  // what was added to HRS and MNS
};

// Told of every connection pass 2 counts, after it is counted. A batch
// collects its activity this way; the interactive program has none.
class ConnectionObserver {
public:
    virtual void Counted(const CountedConnection& connection) = 0;

protected:
    ~ConnectionObserver() = default;
};

}  // namespace peld
