#include "ingest/line_buffer.h"

#include <algorithm>
#include <cstring>

#include "ingest/progress.h"
#include "ingest/station_table.h"
#include "ingest/temp_log_names.h"
#include "os/file_channel.h"

namespace peld {

namespace {

// The temp log is named by the callsign alone; a name that is empty, holds a
// refused character, a path separator or a dot never reaches the file system,
// and a link of that name is refused.
void AppendToTempLog(FileChannels& files, const std::string& callsign) {
    OpenTempLog(files, kTempLogChannel, callsign, ChannelMode::Append);
}

// Appends slots 1 to the station's count and closes the temp log; the count
// goes back to 0 only once the lines are written and the file is closed, so a
// failed write keeps the row and its count.
void WriteRow(const TempLogWriter& out, int station, const std::string& callsign) {
    LineBuffer& buf = out.buffer;
    AppendToTempLog(out.files, callsign);
    FileChannel& file = Channel(out.files, kTempLogChannel);
    const auto& row = buf.rows[static_cast<std::size_t>(station - 1)];
    const int count = buf.counts[static_cast<std::size_t>(station)];
    for (int k = 0; k < count; ++k) {
        const BufferSlot& slot = row[static_cast<std::size_t>(k)];
        WriteFileLine(file, std::string_view(slot.text, slot.length));
    }
    CloseChannel(out.files, kTempLogChannel);
    buf.counts[static_cast<std::size_t>(station)] = 0;
}

void WriteStationBuffer(const TempLogWriter& out, int station, const std::string& callsign) {
    out.progress.TempLogWritten(TempLogWrite::Buffered, station, callsign);
    WriteRow(out, station, callsign);
}

void AppendOverflowLine(const TempLogWriter& out, int station, const std::string& callsign, std::string_view record) {
    out.progress.TempLogWritten(TempLogWrite::Overflow, station, callsign);
    AppendToTempLog(out.files, callsign);
    FileChannel& file = Channel(out.files, kTempLogChannel);
    WriteFileLine(file, record);
    CloseChannel(out.files, kTempLogChannel);
}

}  // namespace

void BufferLine(const TempLogWriter& out, int station, std::string_view record, const std::string& callsign) {
    if (!IsBufferedStation(station)) {
        AppendOverflowLine(out, station, callsign, record);
        return;
    }
    LineBuffer& buf = out.buffer;
    int& count = buf.counts[static_cast<std::size_t>(station)];
    // A full row is left only by a write that failed: it goes out before a
    // new line can be stored behind it.
    if (count >= kLinesPerStation) WriteStationBuffer(out, station, callsign);
    ++count;
    BufferSlot& slot = buf.rows[static_cast<std::size_t>(station - 1)][static_cast<std::size_t>(count - 1)];
    const std::string_view line = TempLogLine(record, station);
    const std::size_t length = line.size();
    std::memcpy(slot.text, line.data(), length);
    slot.length = static_cast<std::uint8_t>(length);
    if (count > kLinesPerStation - 1) WriteStationBuffer(out, station, callsign);
}

void FlushAllBuffers(const TempLogWriter& out, const StationTable& stations) {
    LineBuffer& buf = out.buffer;
    const int last = std::min(kCountedStations, StationCount(stations));
    for (int n = 1; n <= last; ++n) {
        if (buf.counts[static_cast<std::size_t>(n)] < 1) continue;
        const std::string& callsign = StationAt(stations, n).callsign;
        out.progress.TempLogWritten(TempLogWrite::EndOfPass, n, callsign);
        // Each station's count is reset as soon as its file is closed, so that
        // a failure at a later station does not write these lines twice.
        WriteRow(out, n, callsign);
    }
    for (int n = 1; n <= kBufferedStations; ++n) {
        buf.counts[static_cast<std::size_t>(n)] = 0;
        for (BufferSlot& slot : buf.rows[static_cast<std::size_t>(n - 1)]) slot.length = 0;
    }
}

}  // namespace peld
