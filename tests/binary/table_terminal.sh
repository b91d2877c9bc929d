#!/bin/bash
# peld table to a terminal (tmux): a callsign's escape sequence shows as its
# code page 437 glyphs, in line with the other rows, and does nothing to the
# terminal; into a pipe the same run gives the bytes as they are.
set -uo pipefail
. "$(dirname "$0")/../support/binary_test.sh"
. "$src/tests/support/tmux_session.sh"
# A callsign that would clear the screen, one with a byte 0xE9 and a 1.
printf '"START"\r\n"QABCD",1,0,0,5,0,0,0,0,0,0\r\n"Q\033[2J",1,0,0,5,0,0,0,0,0,0\r\n"Q\351\001YZ",1,0,0,5,0,0,0,0,0,0\r\n"END",3,0,0,15,0,0,0,0,0,0\r\n' >ODD.RPT
T new-session -d -s tab -x 100 -y 20 \
    "cd '$work' && echo 'before the table'; LANG=C.UTF-8 '$peld' table ODD.RPT; echo \"status \$?\"; sleep 600"
wait_for tab "status " || exit 1
T capture-pane -p -t tab >pane.txt
grep -qx 'status 0' pane.txt || fail "the table ended with $(grep status pane.txt)"
grep -qF 'before the table' pane.txt || fail "the screen was cleared: an escape sequence reached the terminal"
python3 - pane.txt <<'PY' || fail "the callsigns are not shown as glyphs in line with the rows"
import sys
lines = open(sys.argv[1], encoding="utf-8").read().split("\n")
plain = [l for l in lines if l.startswith("QABCD ")]
esc = [l for l in lines if l.startswith("Q\u2190[2J ")]
high = [l for l in lines if l.startswith("Q\u0398\u263aYZ ")]
ok = len(plain) == len(esc) == len(high) == 1 and plain[0][5:] == esc[0][5:] == high[0][5:]
if not ok:
    print("\n".join(lines))
sys.exit(0 if ok else 1)
PY
"$peld" table ODD.RPT | grep -a $'Q\033\[2J ' >/dev/null || fail "into a pipe the callsign's bytes did not go as they are"
exit "$failed"
