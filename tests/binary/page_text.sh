#!/bin/bash
# The page in a text browser (w3m, 80 columns): no line wider than the
# screen, no style or script text shown, the sections in order and every
# station's callsign in the table.
set -euo pipefail
peld="$1"
src="$2"
command -v w3m >/dev/null 2>&1 || { echo "FAIL: w3m is missing; make deps installs it" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

python3 "$src/bench/make_reports.py" . --files 3 --stations 60 --odd --history --seed 9 > /dev/null
"$peld" page -o page.html JAN.RPT FEB.RPT MAR.RPT
"$peld" export --json JAN.RPT FEB.RPT MAR.RPT > stations.json
w3m -dump -cols 80 -O UTF-8 -T text/html page.html > page.txt
python3 - page.txt stations.json <<'PY'
import json, sys, unicodedata
text = open(sys.argv[1], encoding="utf-8").read()
lines = text.split("\n")
def width(s):
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in s)
wide = [l for l in lines if width(l) > 80]
assert not wide, "lines wider than 80 columns:\n" + "\n".join(wide)
for never in ("function", ":root", "prefers-color-scheme", "sha256-", "svg"):
    assert never not in text, "the text browser shows " + never
at = [text.find(h) for h in ("Station statistics", "Totals", "Top stations by connect time",
                             "Top stations by messages", "Totals per period", "All stations")]
assert -1 not in at and at == sorted(at), "sections missing or out of order: %r" % at
table = text[text.find("All stations"):]
rows = [l.split() for l in table.split("\n")]
calls = [s["call"] for s in json.load(open(sys.argv[2]))["stations"]]
for n, call in enumerate(calls, 1):
    assert any(r[:1] == [str(n)] and call in " ".join(r) for r in rows), "station %d %s not in the table" % (n, call)
print("page in a text browser: ok (%d stations, %d lines)" % (len(calls), len(lines)))
PY
