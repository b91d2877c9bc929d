#!/bin/bash
# The table on its way to a printer: to the lp spooler as UTF-8, each byte
# that is no printable ASCII as its code page 437 glyph, one column each, so a
# callsign with a tab or an 8-bit byte shifts no row; to a command of the
# operator's (|command) as the bytes themselves. A missing lp is said.
set -euo pipefail
. "$(dirname "$0")/../support/binary_test.sh"
mkdir bin
printf '#!/bin/sh\ncat >"%s/spooled"\n' "$work" >bin/lp
chmod +x bin/lp
# A report file with a callsign holding a tab and the byte 0xE9.
printf '"START"\r\n"Q1ABC",1,0,0,5,1,0,0,0,0,0\r\n"Q\tA\xe9",2,0,1,10,0,1,0,0,0,0\r\n"END",3,0,1,15,1,1,0,0,0,0\r\n' >IN.RPT

PATH="$work/bin:$PATH" "$peld" batch --reports --report OUT.RPT --print IN.RPT
PELD_PRINTER="|cat >$work/piped" "$peld" batch --reports --report OUT2.RPT --print IN.RPT
python3 - spooled piped <<'PY'
import sys
spooled = open(sys.argv[1], "rb").read()
piped = open(sys.argv[2], "rb").read()
text = spooled.decode("utf-8")  # fails on a byte that is no UTF-8
rows = [l for l in text.split("\r\n") if l.startswith("Q")]
assert len(rows) == 2, rows
plain, odd = rows
assert "Q\u25cbA\u0398" in odd, ascii(odd)      # the tab as ○, 0xE9 as Θ
assert "\t" not in text, "a tab reached the spooler"
assert len(odd) == len(plain), (ascii(plain), ascii(odd))  # no row shifts
assert b"Q\tA\xe9" in piped and b"\xe2" not in piped, "a command of the operator's gets the bytes"
PY
# No lp on PATH: 68, and the line that says why.
said=$(PATH=/nonexistent "$peld" batch --reports --report OUT3.RPT --print IN.RPT 2>&1) && fail_now "a missing lp: the batch went through"
[[ $said == *"error 68 DEVICE UNAVAILABLE: LPT1"*"peld: no lp command on PATH: install a print spooler, or set PELD_PRINTER"* ]] ||
    fail_now "a missing lp: [$said]"
echo "printer spooler: ok"
