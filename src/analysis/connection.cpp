#include "analysis/connection.h"

#include <cstdint>
#include <optional>
#include <string>

#include "analysis/pass2.h"
#include "analysis/record_field.h"
#include "ingest/log_format.h"
#include "ingest/progress.h"
#include "ingest/record_state.h"
#include "ingest/station_table.h"
#include "os/file_channel.h"

namespace peld {

namespace {

// The counter a message event inside a connection adds to, if any.
bool MessageCounter(std::string_view event_word, std::string_view type, Counter& counter) {
    if (event_word == kMessageInEvent) {
        if (type == kTrafficType)
            counter = kSt;
        else if (type == kPersonalType)
            counter = kSp;
        else if (type == kBulletinType)
            counter = kSb;
        else
            return false;
        return true;
    }
    if (event_word == kMessageKillEvent) {
        if (type == kPersonalReadType)
            counter = kKilled;
        else if (type == kTrafficType)
            counter = kKt;
        else
            return false;
        return true;
    }
    return false;
}

}  // namespace

ConnectionTime ConnectionTimeOf(std::string_view record) {
    return ConnectionTime{NumericField(FieldAt(record, kDayField)), NumericField(FieldAt(record, kHourField)),
                          NumericField(FieldAt(record, kMinuteField))};
}

void RunConnection(const Pass2& pass) {
    Pass2State& state = pass.state;
    const std::string& record = pass.records.current_record;
    CreditStation(pass.stations, state.station, kConn, 1);
    state.connection_start = ConnectionTimeOf(record);
    // The BBS record is replaced as the connection is read on: kept for the
    // observer alone.
    std::uint64_t bbs_line = 0;
    if (pass.connections) {
        state.connection_bbs.assign(record);
        bbs_line = static_cast<std::uint64_t>(pass.records.record_counter);
    }
    std::optional<ConnectCredit> credited;
    for (;;) {
        if (!ReadNextRecord(Channel(pass.files, kMainChannel), pass.records, state, pass.progress)) {
            // The temp log ended inside the connection: no time is added.
            CloseChannel(pass.files, kMainChannel);
            break;
        }
        const std::string& word = state.event_word;
        if (word == kDisconnectEvent) {
            credited =
                AddConnectionTime(pass.stations, state.station, state.connection_start, ConnectionTimeOf(record));
            break;
        }
        // Only message events look for a message type.
        if (word != kMessageInEvent && word != kMessageKillEvent) continue;
        Counter counter;
        if (MessageCounter(word, MessageType(record), counter)) CreditStation(pass.stations, state.station, counter, 1);
    }
    if (pass.connections) {
        CountedConnection counted;
        counted.station = state.station;
        counted.callsign = StationAt(pass.stations, state.station).callsign;
        counted.bbs = state.connection_bbs;
        counted.bbs_line = bbs_line;
        if (credited) {
            counted.bye = std::string_view(record);
            counted.credit = *credited;
        }
        pass.connections->Counted(counted);
    }
    state.user_connects += 1;
    pass.progress.UserConnects(state.user_connects);
}

ConnectCredit ConnectTimeCredit(ConnectionTime start, ConnectionTime end) {
    const float sd = start.day, sh = start.hour, sm = start.minute;
    float ed = end.day, eh = end.hour, em = end.minute;
    if (ed < sd) ed = sd + 1;  // the month has changed: taken as the next day
    if (eh < sh) {
        // The whole span of days and hours becomes minutes.
        eh = eh + 24 * (ed - sd);
        em = em + 60 * (eh - sh);
        eh = sh;
    } else if (em < sm) {
        // The hours become minutes; the days are not used.
        em = em + 60 * (eh - sh);
        eh = sh;
    }
    return ConnectCredit{eh - sh, em - sm};
}

ConnectCredit AddConnectionTime(StationTable& stations, int station, ConnectionTime start, ConnectionTime end) {
    const ConnectCredit credit = ConnectTimeCredit(start, end);
    CreditStation(stations, station, kHrs, credit.hours);
    CreditStation(stations, station, kMns, credit.minutes);
    return credit;
}

}  // namespace peld
