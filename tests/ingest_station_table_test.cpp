#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "console/progress_display.h"
#include "console/screen.h"
#include "errors/failure.h"
#include "ingest/station_table.h"
#include "support/failure_of.h"
#include "support/test_console.h"

namespace peld {
namespace {

// A table whose new stations are shown on a screen, as a pass shows them.
struct TableOnScreen {
    Screen screen;
    ProgressDisplay display{screen};
    StationTable stations;
};

std::string Normalised(std::string raw) {
    NormaliseCallsign(raw);
    return raw;
}

struct NormalCase {
    std::string raw;
    std::string normal;
};

TEST(NormaliseCallsign, WorkedExamplesAndEdges) {
    const NormalCase cases[] = {
        {"q2xy p", "Q2XY"},
        {"Q1ABC-", "Q1ABC"},
        {"Q1ABC:", "Q1ABC"},
        {"Q2XY-1", "Q2XY 1"},
        {"Q2XY 1", "Q2XY 1"},
        {"Q2XY  ", "Q2XY"},
        {"      ", ""},
        {"Q2 ", "Q2 "},  // positions 4 to 6 do not exist: no strip
        {"Q2XY-P", "Q2XY P"},
        {"Q2XY:P", "Q2XY P"},
        {"Q12 p", "Q12"},      // " P" rule, then the blank at position 4 is stripped
        {"AB P", "AB P"},      // four characters: the " P" rule leaves it
        {"ABCDE P", "ABCD"},   // a longer text (from a report file) is cut as well
        {"ab:cde", "AB:CDE"},  // a colon before position 4 is not looked at
        {"Q1A:B:", "Q1A B:"},  // only the first of positions 4 to 6 acts
        {"Q1-A -", "Q1-A -"},  // blank at 5 ends the scan; the text ends in "-"
        {"Q1ABCD", "Q1ABCD"},
        {"", ""},
        {"\xe4"
         "bc\xf6",
         "\xe4"
         "BC\xf6"},  // only a to z change
        {"Q1ABC", "Q1ABC"},
    };
    for (const NormalCase& c : cases) EXPECT_EQ(Normalised(c.raw), c.normal) << "raw '" << c.raw << "'";
}

TEST(NormaliseCallsign, SecondNormalisationCutsATrailingBlankP) {
    EXPECT_EQ(Normalised(Normalised("Q2XY-P")), "Q2XY");
    EXPECT_EQ(Normalised(Normalised(Normalised("Q2XY:P"))), "Q2XY");
    // Every other normal form is kept, and nothing changes a third time.
    for (const char* raw : {"q2xy p", "Q1ABC-", "Q2XY-1", "Q2XY  ", "      ", "Q2 ", "Q1A:B:"}) {
        std::string once = Normalised(raw);
        EXPECT_EQ(Normalised(once), once) << raw;
    }
}

TEST(FindOrAddStation, AddsNewStationsWithTheirStatusLine) {
    TableOnScreen state;
    std::string call = "Q1ABCD";
    EXPECT_EQ(FindOrAddStation(state.stations, state.display, call), 1);
    EXPECT_EQ(test::Row(state.screen, 16), " 1 users, last user so far is Q1ABCD");

    call = "q1abc-";
    EXPECT_EQ(FindOrAddStation(state.stations, state.display, call), 2);
    EXPECT_EQ(call, "Q1ABC");  // the caller holds the normal form
    // The six blanks overwrite what is left of the longer callsign.
    EXPECT_EQ(RowText(state.screen, 16).substr(0, 40), " 2 users, last user so far is Q1ABC     ");

    MoveCursor(state.screen, 16, 1);
    ScreenWrite(state.screen, "marker");
    for (const char* again : {"Q1ABC:", "q1abc ", "Q1ABC-"}) {
        call = again;
        EXPECT_EQ(FindOrAddStation(state.stations, state.display, call), 2) << again;
    }
    EXPECT_EQ(test::Row(state.screen, 16).substr(0, 6), "marker");  // nothing shown for a known station
    EXPECT_EQ(StationCount(state.stations), 2);

    call = "Q2XY-1";
    EXPECT_EQ(FindOrAddStation(state.stations, state.display, call), 3);
    call = "Q2XY-2";
    EXPECT_EQ(FindOrAddStation(state.stations, state.display, call), 4);
    call = "      ";
    EXPECT_EQ(FindOrAddStation(state.stations, state.display, call), 5);
    EXPECT_EQ(StationAt(state.stations, 5).callsign, "");
    call = "";
    EXPECT_EQ(FindOrAddStation(state.stations, state.display, call),
              5);  // the empty callsign is one station of its own
    EXPECT_EQ(StationAt(state.stations, 3).callsign, "Q2XY 1");
    EXPECT_EQ(StationAt(state.stations, 4).callsign, "Q2XY 2");
    EXPECT_EQ(StationAt(state.stations, 4).counters, Counters{});
}

TEST(FindOrAddStation, HundredthStationIsAddedAndTheNextFailsWithNine) {
    TableOnScreen state;
    for (int i = 1; i <= kMaxStations; ++i) {
        std::string call = "S" + std::to_string(i);
        ASSERT_EQ(FindOrAddStation(state.stations, state.display, call), i);
    }
    EXPECT_EQ(test::Row(state.screen, 16), " 100 users, last user so far is S100");

    std::string call = "S101";
    EXPECT_EQ(test::FailureOf([&] { FindOrAddStation(state.stations, state.display, call); }), 9);
    EXPECT_EQ(StationCount(state.stations), kMaxStations);
    EXPECT_EQ(test::Row(state.screen, 16), " 100 users, last user so far is S100");
    // A known station is still found in the full table.
    call = "s57";
    EXPECT_EQ(FindOrAddStation(state.stations, state.display, call), 57);
}

TEST(FindOrAddStation, TheLimitIsTheTablesOwn) {
    TableOnScreen state;
    StationTable small;
    small.limits.stations = 2;
    std::string call = "A1";
    EXPECT_EQ(FindOrAddStation(small, state.display, call), 1);
    call = "B2";
    EXPECT_EQ(FindOrAddStation(small, state.display, call), 2);
    call = "C3";
    EXPECT_THROW(FindOrAddStation(small, state.display, call), Failure);

    // A year's table: thousands of stations, each found again by its number.
    StationTable year;
    year.limits = kNoStationLimits;
    for (int i = 1; i <= 3000; ++i) {
        call = "s" + std::to_string(i);
        ASSERT_EQ(FindOrAddStation(year, state.display, call), i);
    }
    for (int i : {1, 101, 2999}) {
        call = "S" + std::to_string(i);  // added as "s..." and normalised
        EXPECT_EQ(FindOrAddStation(year, state.display, call), i);
    }
    EXPECT_EQ(StationCount(year), 3000);
}

TEST(FindOrAddStation, StationsChangedBesideTheSearchAreFound) {
    TableOnScreen state;
    StationTable t;
    t.stations.push_back(Station{"Q1ABC", Counters{}});
    t.stations.push_back(Station{"Q2XY", Counters{}});
    std::string call = "q2xy";
    EXPECT_EQ(FindOrAddStation(t, state.display, call), 2);

    // Emptied, then filled again in another order.
    t.stations.clear();
    t.stations.push_back(Station{"Q2XY", Counters{}});
    call = "Q2XY";
    EXPECT_EQ(FindOrAddStation(t, state.display, call), 1);
    call = "Q1ABC";
    EXPECT_EQ(FindOrAddStation(t, state.display, call), 2);
    EXPECT_EQ(StationCount(t), 2);

    // Replaced by as many stations in another order: the numbers the index
    // holds name other callsigns now, and each is found where it stands.
    t.stations = {Station{"Q1ABC", Counters{}}, Station{"Q2XY", Counters{}}};
    for (const auto& [raw, number] : {std::pair{"q2xy", 2}, std::pair{"Q1ABC", 1}, std::pair{"Q3NEW", 3}}) {
        call = raw;
        EXPECT_EQ(FindOrAddStation(t, state.display, call), number) << raw;
    }
    EXPECT_EQ(StationCount(t), 3);
}

}  // namespace
}  // namespace peld
