// The in-memory line buffer of the first 15 stations and the temp logs it feeds.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace peld {

struct FileChannels;
struct StationTable;
class ProgressReporter;

inline constexpr int kBufferedStations = 15;
inline constexpr int kLinesPerStation = 50;
inline constexpr int kBufferedLineLength = 60;
inline constexpr int kCountedStations = 20;

struct BufferSlot {
    std::uint8_t length = 0;
    char text[kBufferedLineLength];
};

struct LineBuffer {
    std::array<std::array<BufferSlot, kLinesPerStation>, kBufferedStations> rows{};
    std::array<int, kCountedStations + 1> counts{};  // counts[n] for station n, 1 to 20
};

// Where pass 1 puts the records of the stations: the line buffer, the temp
// logs appended on channel 3, and the report of each write. The parts belong
// to the run and must remain live while the writer is in use.
struct TempLogWriter {
    LineBuffer& buffer;
    FileChannels& files;
    ProgressReporter& progress;
};

// Stores the record of a buffered station (its first 60 characters), writing
// the station's row when it is full, or appends it whole to an overflow
// station's temp log.
void BufferLine(const TempLogWriter& out, int station, std::string_view record, const std::string& callsign);
// End of pass 1: writes every station's stored lines and empties the buffer.
void FlushAllBuffers(const TempLogWriter& out, const StationTable& stations);

}  // namespace peld
