// Temp logs: one file per station, named by its callsign alone, written by
// pass 1 and read by pass 2. Every temp log is opened here.
#pragma once

#include <string>

#include "console/file_channel.h"

namespace peld {

// Opens the temp log of `callsign` on channel `channel`. A callsign that is
// empty (52), or holds a refused character or a path separator (64), never
// reaches the file system: a callsign from a log or a report file must not
// name a file outside the folder the run works in.
void OpenTempLog(FileChannels& files, int channel, const std::string& callsign, ChannelMode mode);

}  // namespace peld
