/*
 * Refuses a bad callsign as a file name before any channel is opened.
 */
#include "ingest/temp_log.h"

namespace peld {

void OpenTempLog(FileChannels& files, int channel, const std::string& callsign, ChannelMode mode) {
    CheckDerivedFileName(callsign);
    OpenChannel(files, channel, callsign, mode);
}

}  // namespace peld
