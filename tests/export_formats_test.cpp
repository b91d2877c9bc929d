// The CSV and JSON forms of the stations, and the numbers and text in them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "export/station_export.h"
#include "merge/held_numbers.h"
#include "text/cp437.h"

namespace peld {
namespace {

TEST(ExportNumbers, ShortestFormThatReadsBackExactly) {
    struct Case {
        float value;
        const char* text;
    };
    // Whole numbers are written out without an exponent, up to the largest float. 0.1f gives 0.1
    // because those digits already read back as the same float. Negative zero loses its sign.
    const std::vector<Case> cases = {
        {0.0f, "0"},
        {-0.0f, "0"},
        {3.0f, "3"},
        {-3.0f, "-3"},
        {0.5f, "0.5"},
        {1.25f, "1.25"},
        {0.1f, "0.1"},
        {10000000.0f, "10000000"},
        {16777216.0f, "16777216"},
        {1234567.8f, "1234567.8"},
        {3.4028235e38f, "340282346638528859811704183484516925440"},  // the exact value
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExactNumber(c.value), c.text) << c.value;
        EXPECT_EQ(std::strtof(ExactNumber(c.value).c_str(), nullptr), c.value) << c.text;
    }
    EXPECT_EQ(ExactNumber(7425.0), "7425");
    EXPECT_EQ(ExactNumber(90.5), "90.5");
}

TEST(ExportNumbers, MinutesAndMessages) {
    Counters c{};
    // 2 h and 15.5 min make 135.5. The 1, 2 and 4 below add up to 7 only if each is counted once,
    // and KILLED's 100 must stay out.
    c[kHrs] = 2;
    c[kMns] = 15.5f;
    c[kSt] = 1;
    c[kSp] = 2;
    c[kSb] = 4;
    c[kKilled] = 100;  // not a message entered
    EXPECT_EQ(ConnectMinutes(c), 135.5);
    EXPECT_EQ(Messages(c), 7.0);
    // Beyond what single precision holds exactly, the sum is still exact.
    c[kHrs] = 16777216.0f;
    // 16777216 * 60 + 1 = 1006632961. Floats of that size lie 64 apart, so the sum has to be made
    // in something wider than float.
    c[kMns] = 1.0f;
    EXPECT_EQ(ConnectMinutes(c), 1006632961.0);
}

TEST(ExportNumbers, AsTheReportFileHoldsThem) {
    struct Case {
        float value;  // as merged in memory
        const char* shown;
    };
    // The report file keeps seven significant digits, so 1234567.8 loses its fraction. The literal
    // 16777217.0f is already 16777216 as a float, which rounds to 1.677722E+07.
    const std::vector<Case> cases = {
        {32666492.0f, "32666490"},  // the report file holds 3.266649E+07
        {16777217.0f, "16777220"},  // 1.677722E+07
        {9999999.0f, "9999999"},
        {50.8f, "50.8"},
        {0.3f, "0.3"},
        {1234567.8f, "1234568"},
        {0.1f + 0.2f, "0.3"},
        {-2.25f, "-2.25"},
        {1e-10f, "0.0000000001"},
        {10000001.0f, "10000000"},  // eight digits: 1E+07
        {-7.0f, "-7"},
    };
    for (const Case& c : cases) EXPECT_EQ(ExactNumber(HeldInReportFile(c.value)), c.shown) << c.value;
    // ExactNumber writes 0 for negative zero as well, so the cases above could not show a leftover
    // sign.
    EXPECT_FALSE(std::signbit(HeldInReportFile(-0.0f)));  // held as 0

    StationTable t;
    t.stations.push_back({"Q1", {32666492.0f, 0, 0, 50.8f, 0, 0, 0, 0, 0, 0}});
    t.totals[kConn] = 16777217.0f;
    HoldAsReportFile(t);
    EXPECT_EQ(t.stations[0].counters[kConn], 32666490.0f);
    EXPECT_EQ(t.stations[0].counters[kMns], 50.8f);
    EXPECT_EQ(t.totals[kConn], 16777220.0f);
}

TEST(ExportNumbers, SumsOfTheShownValuesInDecimal) {
    struct Case {
        float hrs, mns;
        const char* minutes;
    };
    // An hour counts as 60 minutes and the sum is made on the decimal digits shown: 4 h and 50.8
    // give 240 + 50.8 = 290.8. Mixed signs cancel, so 1 h and -60.25 give -0.25, and a sum of
    // nothing is a plain 0.
    const std::vector<Case> cases = {
        {4, 50.8f, "290.8"},  // the binary values give 290.79999923706055
        {0, 0.3f, "0.3"},
        {2, 15.5f, "135.5"},
        {0, 0, "0"},
        {16777216.0f, 1, "1006632961"},
        {32666490.0f, 59.9f, "1959989459.9"},
        {-1, 0.5f, "-59.5"},
        {1, -60.25f, "-0.25"},
        {1, -60, "0"},
        {0.5f, 0.05f, "30.05"},
        {3.4028235e38f, 0, "20416940798311731588702251009071015526400"},
    };
    for (const Case& c : cases) {
        Counters k{};
        k[kHrs] = c.hrs;
        k[kMns] = c.mns;
        EXPECT_EQ(ConnectMinutesText(k), c.minutes) << c.hrs << " h " << c.mns;
    }
    Counters m{};
    m[kSt] = 0.1f;
    m[kSp] = 0.2f;
    // Floats of this size lie 1 apart, so a sum held in a float would lose the .3.
    m[kSb] = 12345678.0f;
    EXPECT_EQ(MessagesText(m), "12345678.3");
}

TEST(ExportText, CodePage437BytesBecomeTheirGlyphs) {
    EXPECT_EQ(Cp437ToUtf8("Q1ABC"), "Q1ABC");
    EXPECT_EQ(Cp437ToUtf8("Q\x81X"), "Q\xC3\xBCX");        // ü
    EXPECT_EQ(Cp437ToUtf8("\x7F\xDB\xFF"), "⌂█\xC2\xA0");  // house, block, no-break space
    // The length is given because the NUL would end a plain literal. Controls pass through
    // unchanged here, unlike in Cp437ToUtf8Glyphs below.
    EXPECT_EQ(Cp437ToUtf8(std::string("a\0\r\n", 4)), std::string("a\0\r\n", 4));
}

TEST(ExportCsv, FieldsAreQuotedWhereRfc4180NeedsIt) {
    struct Case {
        const char* text;
        const char* field;
    };
    // A blank at either end also brings quotes, though one inside doesn't. The last case shows
    // that a leading apostrophe needs none.
    const std::vector<Case> cases = {
        {"Q1ABC", "Q1ABC"},         {"", ""},
        {"Q1,AB", "\"Q1,AB\""},     {"Q\"1", "\"Q\"\"1\""},
        {"Q1\r\nX", "\"Q1\r\nX\""}, {"Q1\nX", "\"Q1\nX\""},
        {" Q1", "\" Q1\""},         {"Q1 ", "\"Q1 \""},
        {"Q1 AB", "Q1 AB"},         {"'=1+1", "'=1+1"},
    };
    for (const Case& c : cases) EXPECT_EQ(CsvField(c.text), c.field) << c.text;
}

// The second callsign needs both quoting, for its comma, and conversion, for byte 0x81. The totals
// agree with the rows: 85 + 50.5 = 135.5 minutes, or 2 h 15.5.
StationTable Table() {
    StationTable t;
    t.stations.push_back({"Q1ABC", {3, 0, 1, 25, 2, 0, 4, 12, 1, 0}});
    t.stations.push_back({"Q2,\x81", {1, 2, 0, 50.5f, 0, 1, 0, 0, 0, 0}});
    t.totals = {4, 2, 2, 15.5f, 2, 1, 4, 12, 1, 0};
    return t;
}

TEST(ExportCsv, CallsignCellsHoldNoControlAndNoFormula) {
    struct Case {
        std::string callsign;  // code page 437 bytes
        const char* cell;
    };
    // The guard goes by the first raw byte, not by the glyph that replaces it: a tab and a CR turn
    // into ○ and ♪ and still get the apostrophe. An = further in gets none.
    const std::vector<Case> cases = {
        {"Q1ABC", "Q1ABC"},
        {"\x1b]0;owned\x07", "←]0;owned•"},       // a title-setting sequence
        {"\x1b[2J\x1b[H", "←[2J←[H"},             // clearing the screen
        {std::string("Q\0\x7f\x9b", 4), "Q␀⌂¢"},  // NUL, DEL, and byte 0x9B (CSI where C1 counts)
        {"Q1\r\nX", "Q1♪◙X"},
        {"=1+2", "'=1+2"},
        {"+Q1", "'+Q1"},
        {"-Q1", "'-Q1"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\tQ1", "'○Q1"},
        {"\rQ1", "'♪Q1"},
        {"Q=1", "Q=1"},
        {"=1,2", "\"'=1,2\""},  // guarded, then quoted for its comma
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CsvCallsign(c.callsign), c.cell) << c.callsign;
    EXPECT_EQ(Cp437ToUtf8Glyphs(std::string("\0\x01\x1f A~\x7f\xff", 8)), "␀☺▼ A~⌂\xC2\xA0");
}

TEST(ExportCsv, HeaderStationsNoTotals) {
    // MINUTES is worked out from HRS and MNS, 60 + 25 = 85 in the first row. The table's totals
    // are filled in but give no row.
    EXPECT_EQ(StationsCsv(Table()),
              "CALL,CONN,REJ'S,HRS,MNS,ST,SP,SB,FWD,KILLED,KT,MINUTES\r\n"
              "Q1ABC,3,0,1,25,2,0,4,12,1,0,85\r\n"
              "\"Q2,\xC3\xBC\",1,2,0,50.5,0,1,0,0,0,0,50.5\r\n");
    EXPECT_EQ(StationsCsv(StationTable{}), "CALL,CONN,REJ'S,HRS,MNS,ST,SP,SB,FWD,KILLED,KT,MINUTES\r\n");
}

TEST(ExportJson, StationsAndTheTotalsApart) {
    // A callsign is read as code page 437, so 0x81 comes out as ü, but a file name is taken as
    // UTF-8, so the lone 0xE9 becomes U+FFFD.
    EXPECT_EQ(StationsJson(Table(), {"A.RPT", "B\xE9.RPT"}),
              "{\"format\":\"peld-export\",\"version\":1,\"reports\":[\"A.RPT\",\"B\xEF\xBF\xBD.RPT\"],\n"
              "\"stations\":[\n"
              "{\"call\":\"Q1ABC\",\"conn\":3,\"rejs\":0,\"hrs\":1,\"mns\":25,\"st\":2,\"sp\":0,\"sb\":4,\"fwd\":12,"
              "\"killed\":1,\"kt\":0,\"minutes\":85},\n"
              "{\"call\":\"Q2,\xC3\xBC\",\"conn\":1,\"rejs\":2,\"hrs\":0,\"mns\":50.5,\"st\":0,\"sp\":1,\"sb\":0,"
              "\"fwd\":0,\"killed\":0,\"kt\":0,\"minutes\":50.5}],\n"
              "\"totals\":{\"conn\":4,\"rejs\":2,\"hrs\":2,\"mns\":15.5,\"st\":2,\"sp\":1,\"sb\":4,\"fwd\":12,"
              "\"killed\":1,\"kt\":0,\"minutes\":135.5},\n"
              "\"activity\":null,\"without_activity\":[]}\n");
    // No control of a callsign reaches the JSON, apart from its glyphs; a file
    // name's controls are escaped, C1 ones too.
    StationTable odd;
    odd.stations.push_back({std::string("\"\\\r\n\x01\x1b", 6), {}});
    EXPECT_NE(StationsJson(odd, {}).find("{\"call\":\"\\\"\\\\♪◙☺←\""), std::string::npos) << StationsJson(odd, {});
    // The literal is split after \x9B because the 2 would otherwise be read as a further hex
    // digit. C2 9B is the UTF-8 form of U+009B, which must come out as an escape.
    EXPECT_NE(StationsJson(odd, {"\x1b]0;T\x07\xC2\x9B"
                                 "2J"})
                  .find("[\"\\u001b]0;T\\u0007\\u009b2J\"]"),
              std::string::npos)
        << StationsJson(odd, {"\x1b]0;T\x07\xC2\x9B"
                              "2J"});
    EXPECT_NE(StationsJson(StationTable{}, {}).find("\"stations\":[],"), std::string::npos);
}

}  // namespace
}  // namespace peld
