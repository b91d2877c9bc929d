// The page: one self-contained HTML file of the merged stations. Nothing in it
// loads anything (its policy forbids it), the charts are inline SVG, the table
// is plain HTML that a small inline script makes sortable, and without styles
// or scripts it still reads in order, at 80 columns of a text browser.
#pragma once

#include <string>
#include <vector>

#include "ingest/station_table.h"

namespace peld {

// One report file of the page: one period.
struct PageFile {
    std::string name;
    std::string period;   // the dates of its history, empty when there are none
    std::string history;  // a few words on its history, e.g. "history: 3 logs"
    Counters totals{};    // its END line, folded
    int stations = 0;
};

struct PageContent {
    std::vector<PageFile> files;
    StationTable merged;             // folded
    std::vector<std::string> notes;  // warnings, shown near the top
};

inline constexpr int kTopStations = 15;

std::string StationPage(const PageContent& content);

// "12 h 05 min" for 725 minutes.
std::string DurationText(double minutes);

}  // namespace peld
