// The in-memory line buffer of the first 15 stations and the temp logs it feeds.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace peld {

struct RunState;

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

// Stores the record of a buffered station (its first 60 characters) or appends
// it whole to an overflow station's temp log.
void BufferLine(RunState& state, int station, std::string_view record, const std::string& callsign);
void WriteStationBuffer(RunState& state, int station);
void AppendOverflowLine(RunState& state, int station, const std::string& callsign, std::string_view record);
// End of pass 1: writes every station's stored lines and empties the buffer.
void FlushAllBuffers(RunState& state);

}  // namespace peld
