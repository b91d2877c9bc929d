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

// Whether a station goes through the line buffer: the first 15 stations of a
// run's table, by the numbers FindOrAddStation gives them as they are met.
constexpr bool IsBufferedStation(int station) { return station <= kBufferedStations; }

// A record as the temp log of station `station` holds it: a buffered
// station's first 60 characters (the whole record when it is shorter), an
// overflow station's whole record. Pass 2 reads these lines, so two records
// alike in their first 60 characters are one line apiece only for the first
// 15 stations.
constexpr std::string_view TempLogLine(std::string_view record, int station) {
    return IsBufferedStation(station) ? record.substr(0, kBufferedLineLength) : record;
}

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
