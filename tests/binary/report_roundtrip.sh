#!/bin/bash
# A report cycle of the built program through a pipe: the report file read back
# is written again byte for byte, and the text report and the printer get the
# summary table byte for byte.
set -euo pipefail
. "$(dirname "$0")/../support/binary_test.sh"

printf '"START"\r\n"Q1ABC",3,0,1,25,2,0,4,12,1,0\r\n"Q2XY",1,2,0,50,0,1,0,0,0,0\r\n"END",4,2,2,15,2,1,4,12,1,0\r\n' > IN.RPT
printf ' CALL   CONN   REJ'"'"'S   HRS    MNS    ST     SP     SB     FWD   KILLED    KT  \r\n' > want.txt
printf 'Q1ABC     3      0      1      25     2      0      4      12     1      0 \r\n' >> want.txt
printf 'Q2XY      1      2      0      50     0      1      0      0      0      0 \r\n' >> want.txt
printf 'TOTALS    4      2      2      15     2      1      4      12     1      0 \r\n' >> want.txt

# N at the output choice: only the report file.
printf 'OUT.RPT\nR\nIN.RPT\nN\nN\nN\nN\n' | TERM=dumb "$peld" > transcript.txt 2> errors.txt ||
    fail_now "exit status $? ($(cat errors.txt))"
cmp IN.RPT OUT.RPT || fail_now "report file differs"
grep -q 'ANOTHER ? (y/N)? N' transcript.txt || fail_now "no ANOTHER question"

# B: the text report, then the printer (a plain file as the device).
: > printer.out
rm OUT.RPT
printf 'OUT.RPT\nR\nIN.RPT\nN\nB\nTABLE.TXT\nN\nN\n' |
    TERM=dumb PELD_PRINTER="$work/printer.out" "$peld" > transcript.txt 2> errors.txt ||
    fail_now "exit status $? ($(cat errors.txt))"
cmp want.txt TABLE.TXT || fail_now "text report differs"
cmp want.txt printer.out || fail_now "printed table differs"
cmp IN.RPT OUT.RPT || fail_now "report file differs after B"

# LF-only line ends read like CR LF.
tr -d '\r' < IN.RPT > LF.RPT
rm OUT.RPT
printf 'OUT.RPT\nR\nLF.RPT\nN\nN\nN\nN\n' | TERM=dumb "$peld" > transcript.txt 2> errors.txt ||
    fail_now "exit status $? ($(cat errors.txt))"
cmp IN.RPT OUT.RPT || fail_now "report file from LF-only lines differs"
echo ok
