// The start-up screen and the question for the report file name.
#pragma once

namespace peld {

struct RunState;

void ShowStartScreen(RunState& state);

}  // namespace peld
