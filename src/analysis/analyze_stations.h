// Pass 2: every station's temp log, in station order.
#pragma once

namespace peld {

struct RunState;

void AnalyzeStations(RunState& state);

}  // namespace peld
