#include "ingest/line_buffer.h"

#include <algorithm>
#include <cstring>

#include "app/run_state.h"
#include "console/file_channel.h"
#include "console/output_sink.h"

namespace peld {

namespace {

// The temp log is named by the callsign alone; a name that is empty, holds a
// refused character or a path separator never reaches the file system.
void OpenTempLog(RunState& state, const std::string& callsign) {
    CheckDerivedFileName(callsign);
    OpenChannel(state.console.files, kTempLogChannel, callsign, ChannelMode::Append);
}

// Appends slots 1 to the station's count and closes the temp log; the count
// goes back to 0 only once the lines are written and the file is closed, so a
// failed write keeps the row and its count.
void WriteRow(RunState& state, int station) {
    LineBuffer& buf = state.line_buffer;
    const std::string& callsign = StationAt(state.stations, station).callsign;
    OpenTempLog(state, callsign);
    OutputSink file = FileSink(Channel(state.console.files, kTempLogChannel));
    const auto& row = buf.rows[static_cast<std::size_t>(station - 1)];
    const int count = buf.counts[static_cast<std::size_t>(station)];
    for (int k = 0; k < count; ++k) {
        const BufferSlot& slot = row[static_cast<std::size_t>(k)];
        WriteFileLine(file, std::string_view(slot.text, slot.length));
    }
    CloseChannel(state.console.files, kTempLogChannel);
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
    state.progress.TempLogWritten(TempLogWrite::Buffered, station, StationAt(state.stations, station).callsign);
    WriteRow(state, station);
}

void AppendOverflowLine(RunState& state, int station, const std::string& callsign, std::string_view record) {
    state.progress.TempLogWritten(TempLogWrite::Overflow, station, callsign);
    OpenTempLog(state, callsign);
    OutputSink file = FileSink(Channel(state.console.files, kTempLogChannel));
    WriteFileLine(file, record);
    CloseChannel(state.console.files, kTempLogChannel);
}

void FlushAllBuffers(RunState& state) {
    LineBuffer& buf = state.line_buffer;
    const int last = std::min(kCountedStations, StationCount(state.stations));
    for (int n = 1; n <= last; ++n) {
        if (buf.counts[static_cast<std::size_t>(n)] < 1) continue;
        state.progress.TempLogWritten(TempLogWrite::EndOfPass, n, StationAt(state.stations, n).callsign);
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
