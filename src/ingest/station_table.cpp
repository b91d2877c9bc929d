#include "ingest/station_table.h"

#include "app/run_state.h"

namespace peld {

void NormaliseCallsign(std::string&) {}

int FindOrAddStation(RunState&, std::string&) { return 0; }

}  // namespace peld
