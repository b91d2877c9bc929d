// A counter on the page, appended as it is shown: ExactNumber's text, made
// in place for the whole numbers most counters are.
#pragma once

#include <string>

namespace peld {

// ExactNumber(value), appended to `out`.
void AppendShownNumber(std::string& out, float value);

}  // namespace peld
