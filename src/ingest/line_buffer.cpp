#include "ingest/line_buffer.h"

#include <algorithm>
#include <cstring>

#include "app/run_state.h"
#include "console/file_channel.h"
#include "console/output_sink.h"
#include "console/screen.h"

namespace peld {

namespace {

// Row 18: "WRITING TEMP LOG " and its kin, the station number, the next zone
// and the callsign.
void ShowWrite(RunState& state, const char* what, int station, const std::string& callsign) {
    MoveCursor(state.screen, 18, 1);
    OutputSink screen = ScreenSink(state);
    WriteText(screen, what);
    WriteNumber(screen, static_cast<float>(station));
    NextZone(screen);
    WriteText(screen, callsign);
    EndLine(screen);
}

// The temp log is named by the callsign alone; a name that is empty, holds a
// refused character, a path separator or a dot never reaches the file system,
// and a link of that name is refused.
void AppendToTempLog(RunState& state, const std::string& callsign) {
    OpenTempLog(state, kTempLogChannel, callsign, ChannelMode::Append);
}

// Appends slots 1 to the station's count and closes the temp log; the count
// goes back to 0 only once the lines are written and the file is closed, so a
// failed write keeps the row and its count.
void WriteRow(RunState& state, int station) {
    LineBuffer& buf = state.line_buffer;
    const std::string& callsign = StationAt(state.stations, station).callsign;
    AppendToTempLog(state, callsign);
    OutputSink file = FileSink(state, kTempLogChannel);
    const auto& row = buf.rows[static_cast<std::size_t>(station - 1)];
    const int count = buf.counts[static_cast<std::size_t>(station)];
    for (int k = 0; k < count; ++k) {
        const BufferSlot& slot = row[static_cast<std::size_t>(k)];
        WriteFileLine(file, std::string_view(slot.text, slot.length));
    }
    CloseChannel(state, kTempLogChannel);
    buf.counts[static_cast<std::size_t>(station)] = 0;
}

}  // namespace

void BufferLine(RunState& state, int station, std::string_view record, const std::string& callsign) {
    if (station > kBufferedStations) {
        AppendOverflowLine(state, station, callsign, record);
        return;
    }
    LineBuffer& buf = state.line_buffer;
    int& count = buf.counts[static_cast<std::size_t>(station)];
    // A full row is left only by a write that failed: it goes out before a
    // new line can be stored behind it.
    if (count >= kLinesPerStation) WriteStationBuffer(state, station);
    ++count;
    BufferSlot& slot = buf.rows[static_cast<std::size_t>(station - 1)][static_cast<std::size_t>(count - 1)];
    const std::size_t length = std::min(record.size(), static_cast<std::size_t>(kBufferedLineLength));
    std::memcpy(slot.text, record.data(), length);
    slot.length = static_cast<std::uint8_t>(length);
    if (count > kLinesPerStation - 1) WriteStationBuffer(state, station);
}

void WriteStationBuffer(RunState& state, int station) {
    ShowWrite(state, "WRITING TEMP LOG ", station, StationAt(state.stations, station).callsign);
    WriteRow(state, station);
}

void AppendOverflowLine(RunState& state, int station, const std::string& callsign, std::string_view record) {
    ShowWrite(state, "WRITING OFLO LOG ", station, callsign);
    AppendToTempLog(state, callsign);
    OutputSink file = FileSink(state, kTempLogChannel);
    WriteFileLine(file, record);
    CloseChannel(state, kTempLogChannel);
}

void FlushAllBuffers(RunState& state) {
    LineBuffer& buf = state.line_buffer;
    const int last = std::min(kCountedStations, StationCount(state.stations));
    for (int n = 1; n <= last; ++n) {
        if (buf.counts[static_cast<std::size_t>(n)] < 1) continue;
        ShowWrite(state, "WRITING TEMP LOG # ", n, StationAt(state.stations, n).callsign);
        // Each station's count is reset as soon as its file is closed, so that
        // a failure at a later station does not write these lines twice.
        WriteRow(state, n);
    }
    for (int n = 1; n <= kBufferedStations; ++n) {
        buf.counts[static_cast<std::size_t>(n)] = 0;
        for (BufferSlot& slot : buf.rows[static_cast<std::size_t>(n - 1)]) slot.length = 0;
    }
}

}  // namespace peld
