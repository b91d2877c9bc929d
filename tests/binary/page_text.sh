#!/bin/bash
# The page in a text browser (w3m, 80 columns), for a year of twelve months of
# 150 stations each (300 in all): no line wider than the screen, no style or
# script text shown, the title as text, the sections in order, the periods by
# name, the bars as text with their scale, the time views (where this peld
# reads the histories' activity) a line an hour and a weekday, every
# station's number and callsign in the table, a row of the heat map per top
# station with a cell per month, and the foot.
set -euo pipefail
. "$(dirname "$0")/../support/binary_test.sh"
needs w3m

python3 "$src/bench/make_reports.py" . --files 12 --stations 150 --pool 300 --odd --history --activity --seed 9 \
    > names.txt
# shellcheck disable=SC2046
SOURCE_DATE_EPOCH=1798761600 "$peld" page --title 'Club <b>year</b> & "2026"' -o page.html $(cat names.txt)
# shellcheck disable=SC2046
"$peld" export --json $(cat names.txt) > stations.json
size=$(stat -c %s page.html)
[ "$size" -lt $((400 * 1024)) ] || fail_now "the page of a year is $size bytes, not under 400 KB"
w3m -dump -cols 80 -O UTF-8 -T text/html page.html > page.txt
python3 - page.txt stations.json <<'PY'
import json, re, sys, unicodedata
text = open(sys.argv[1], encoding="utf-8").read()
lines = text.split("\n")
def width(s):
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in s)
wide = [l for l in lines if width(l) > 80]
assert not wide, "lines wider than 80 columns:\n" + "\n".join(wide)
for never in ("function", ":root", "prefers-color-scheme", "sha256-", "svg"):
    assert never not in text, "the text browser shows " + never
assert lines[0].strip() == 'Club <b>year</b> & "2026"', "the title is not shown as text: %r" % lines[0]
at = [text.find(h) for h in ('Club <b>year</b>', "Totals", "Top stations by connect time",
                             "Top stations by messages", "Totals per period", "Connect time by period",
                             "What the columns count", "All stations", "Made on 2027-01-01 00:00 UTC by peld",
                             "When the board is busy", "Stations per period")]
assert -1 not in at and at[:9] == sorted(at[:9]), "sections missing or out of order: %r" % at
assert at[3] < at[9] < at[4] < at[10] < at[5], "the time views and the trend out of place: %r" % at
# The periods by name, in the totals per period and the heat map's heads.
months = "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec".split()
for m in months:
    assert re.search(r"^%s 2026 " % m, text[at[4]:at[10]], re.M), "no row of %s 2026 in the totals per period" % m
assert re.search(r"^CALL +" + " +".join(months) + r"\n +(2026 +){11}2026$", text[at[5]:at[6]], re.M), \
    "the heat map's heads are not the months"
# The time views: a row an hour and a weekday, each with its bar as text,
# and a calendar of the year's months; or the files named as left out.
busy = text[at[9]:at[4]]
if "By hour of the day" in busy:
    hours = re.findall(r"^(\d\d):00 +(\d+) +\d+ h \d\d min +([\u2588-\u258F]*)$", busy, re.M)
    assert [h for h, _, _ in hours] == ["%02d" % h for h in range(24)], "hour rows: %r" % hours
    assert all(bar for _, n, bar in hours if int(n) > 0), "an hour with connects has no bar"
    days = ("Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday")
    for d in days:
        assert re.search(r"^ *%s +\d+ +\d+ h \d\d min +[\u2588-\u258F]+$" % d, busy, re.M), "no row of " + d
    for m in months:
        assert re.search(r"^ +%s 2026$" % m, busy, re.M), "no calendar of %s 2026" % m
    assert "Longest bar: " in busy and "How long sessions last" in busy
else:
    assert "Not shown: no report file" in busy, "no time views, and no file named as left out"
# Every bar is text here, and says its scale.
assert "Longest bar: " in text[at[2]:at[3]] and "\u2588" in text[at[2]:at[3]], "the top chart has no text bars or scale"
stations = json.load(open(sys.argv[2]))["stations"]
calls = [s["call"] for s in stations]
heat = text[at[5]:at[6]].split("\n")
top = sorted(range(len(stations)), key=lambda i: (-stations[i]["minutes"], i))[:30]
for i in top:
    row = [l for l in heat if l.startswith(calls[i] + " ")]
    cells = re.findall(r"(?:^|(?<= ))(?:-|<1 h|\d+ h)(?= |$)", row[0][len(calls[i]):]) if row else []
    assert len(cells) == 12, "heat map row of %s: %r" % (calls[i], row)
table = text[at[7]:at[8]]
rows = [l.split() for l in table.split("\n")]
for n, call in enumerate(calls, 1):
    assert any(r[:1] == [str(n)] and call in " ".join(r) for r in rows), "station %d %s not in the table" % (n, call)
print("page in a text browser: ok (%d stations, %d lines)" % (len(calls), len(lines)))
PY

# Thirty months: the heat map goes on in tables of twelve periods, each within
# 80 columns too, each named by its first and last month.
mkdir long && cd long
python3 "$src/bench/make_reports.py" . --files 30 --stations 150 --pool 400 --history --seed 3 > names.txt
# shellcheck disable=SC2046
"$peld" page -o page.html $(cat names.txt)
w3m -dump -cols 80 -O UTF-8 -T text/html page.html > page.txt
python3 - page.txt <<'PY'
import sys, unicodedata
text = open(sys.argv[1], encoding="utf-8").read()
wide = [l for l in text.split("\n") if sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in l) > 80]
assert not wide, "lines wider than 80 columns:\n" + "\n".join(wide[:5])
for block in ("Jan 2026 to Dec 2026", "Jan 2027 to Dec 2027", "Jan 2028 to Jun 2028"):
    assert block in text, "no heat map table of " + block
print("30 periods in a text browser: ok")
PY
