#include "ingest/line_buffer.h"

#include "app/run_state.h"

namespace peld {

void BufferLine(RunState&, int, std::string_view, const std::string&) {}
void WriteStationBuffer(RunState&, int) {}
void AppendOverflowLine(RunState&, int, const std::string&, std::string_view) {}
void FlushAllBuffers(RunState&) {}

}  // namespace peld
