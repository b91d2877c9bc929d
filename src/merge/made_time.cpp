/*
 * Picks which seconds to print; an epoch of 0 still counts as set.
 */
#include "merge/made_time.h"

#include "os/clock.h"

namespace peld {

std::string MadeTime(const Environment& env) {
    return UtcMinuteText(env.source_date_epoch ? *env.source_date_epoch : WallClockSeconds());
}

}  // namespace peld
