// The page: one self-contained HTML file of the merged stations, for a club to
// read. Nothing in it loads anything (its policy forbids it), the charts are
// inline SVG and table cells, the table is plain HTML that a small inline
// script makes sortable, and without styles or scripts it still reads in
// order, at 80 columns of a text browser.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ingest/station_table.h"
#include "merge/period_label.h"
#include "page/board_activity.h"

namespace peld {

class StationPeriods;

// One report file of the page: one period.
struct PageFile {
    std::string name;
    std::string period;   // the dates of its history (PeriodLabel) where it has no `days`; else empty
    std::string history;  // a few words on its history, e.g. "history: 3 logs"
    Counters totals{};    // its END line, folded, as its report file holds it
    int stations = 0;
    std::optional<PeriodDays> days = std::nullopt;  // the same days, by which the page names the period
    // The doubtful connections of its history's activity; none when it has
    // no activity (no history, or one without it).
    std::optional<DoubtfulConnections> doubtful = std::nullopt;
};

inline constexpr const char* kDefaultPageTitle = "Station statistics";

struct PageContent {
    std::string title = kDefaultPageTitle;  // any bytes: shown as text
    std::string made;                       // when the page was made, e.g. "2026-12-21 03:50 UTC"
    std::vector<PageFile> files;
    StationTable merged;                      // folded, as a report file holds it
    const StationPeriods* periods = nullptr;  // each file's part, with several files
    std::vector<std::string> notes;           // warnings, shown near the top
    MergedActivity activity;                  // when the board is busy, of the files that say
};

inline constexpr int kTopStations = 15;
// The stations of the heat map of connect time by period.
inline constexpr int kHeatStations = 30;
// Periods (columns) in one table of the heat map.
inline constexpr std::size_t kHeatPeriodsPerTable = 12;

// The stations of the heat map (by number), of the merged table as a report
// file holds it: the only ones whose time in each period the page shows.
std::vector<int> HeatStations(const StationTable& merged);

// The page, handed to `write` in pieces as it is made, in order.
using PageWriter = std::function<void(std::string_view piece)>;
void WriteStationPage(const PageContent& content, const PageWriter& write);
// The same, whole.
std::string StationPage(const PageContent& content);

// "12 h 05 min" for HRS 12 and MNS 5; "4 h 50.8 min": each as shown.
std::string DurationText(const Counters& c);

}  // namespace peld
