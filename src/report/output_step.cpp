#include "report/output_step.h"

#include "app/run_state.h"

namespace peld {

void RunOutputStep(RunState&) {}

}  // namespace peld
