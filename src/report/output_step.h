// The output step: minutes folded into hours, the summary table where the
// operator wants it, and the report file.
#pragma once

namespace peld {

struct RunState;

void RunOutputStep(RunState& state);

}  // namespace peld
