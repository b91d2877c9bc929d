// The worked example of the summary table and the report file: two stations
// and the totals, as the writer produces them.
#pragma once

namespace peld::test {

inline constexpr const char* kExampleReport =
    "\"START\"\r\n"
    "\"Q1ABC\",3,0,1,25,2,0,4,12,1,0\r\n"
    "\"Q2XY\",1,2,0,50,0,1,0,0,0,0\r\n"
    "\"END\",4,2,2,15,2,1,4,12,1,0\r\n";

inline constexpr const char* kExampleTable =
    " CALL   CONN   REJ'S   HRS    MNS    ST     SP     SB     FWD   KILLED    KT  \r\n"
    "Q1ABC     3      0      1      25     2      0      4      12     1      0 \r\n"
    "Q2XY      1      2      0      50     0      1      0      0      0      0 \r\n"
    "TOTALS    4      2      2      15     2      1      4      12     1      0 \r\n";

}  // namespace peld::test
