// The end-of-run dialog that erases the temp logs: every regular file without
// an extension in the current directory, except the operator's own files that
// the run read or wrote.
#pragma once

namespace peld {

struct RunState;

void EraseTempLogs(RunState& state);

}  // namespace peld
