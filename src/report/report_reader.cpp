#include "report/report_reader.h"

#include "app/run_state.h"

namespace peld {

std::optional<std::string> ReadReportFile(RunState&, const std::string&) { return std::nullopt; }

}  // namespace peld
