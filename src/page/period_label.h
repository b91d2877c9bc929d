// The label of one period on the page: the dates its history's logs cover.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "history/history.h"

namespace peld {

struct StampDate {
    int year = 0;
    int month = 0;  // 1 to 12
    int day = 0;
    friend auto operator<=>(const StampDate&, const StampDate&) = default;
};

// The date of a log record's stamp, "Sun Dec 20 10:15:02 2026" (the day may
// be blank-padded: "Tue Dec  1 ..."); none for anything else.
std::optional<StampDate> ParseStampDate(std::string_view stamp);

// "Dec 01 2026 – Dec 31 2026" from the earliest first and the latest last
// stamp of the history's logs ("Dec 20 2026" when they fall on one day);
// empty when no stamp of a log can be read.
std::string PeriodLabel(const History& history);

}  // namespace peld
