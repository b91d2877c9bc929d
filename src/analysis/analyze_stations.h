// Pass 2: every station's temp log, in station order.
#pragma once

#include "analysis/pass2.h"

namespace peld {

void AnalyzeStations(const Pass2& pass);

}  // namespace peld
