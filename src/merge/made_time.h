// When a page or a table is made, as it says it: in UTC to the minute.
#pragma once

#include <string>

#include "os/environment.h"

namespace peld {

// "YYYY-MM-DD HH:MM UTC" of now; SOURCE_DATE_EPOCH (seconds since 1970), when
// set, stands for the clock, so that the same files make the same bytes again.
std::string MadeTime(const Environment& env);

}  // namespace peld
