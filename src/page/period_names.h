// The page's names of its periods (one report file each): in full where
// there is room (the totals per period), short where twelve of them share a
// line of 80 columns (the heat map's heads, the table's SEEN column).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "merge/period_label.h"

namespace peld {

class PeriodNames {
public:
    // Each file's days, none for a file whose history gives none.
    explicit PeriodNames(std::vector<std::optional<PeriodDays>> days);

    // PeriodName, or none for a file without days.
    std::optional<std::string> Full(std::size_t file) const;
    // A whole month: "Oct" over "2026". Anything else: the file's number
    // ("7", nothing under it), which Key explains.
    std::string HeadTop(std::size_t file) const;
    std::string HeadBottom(std::size_t file) const;
    // A head that is a number, named: "7: Oct 12–31 2026 (partial)"; empty
    // for a whole month, and for a file without days (the list of files at
    // the top of the page names it by its number).
    std::string Key(std::size_t file) const;
    // The first and last period a station was seen in: "Feb–Dec" when every
    // period lies in one year, else "Feb ’26–Mar ’27"; one name when they are
    // one; a file's number where it is no whole month.
    std::string Seen(std::size_t first, std::size_t last) const;

private:
    std::string Short(std::size_t file) const;
    std::vector<std::optional<PeriodDays>> days_;
    bool one_year_ = true;
};

}  // namespace peld
