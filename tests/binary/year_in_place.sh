#!/bin/bash
# The year merged in place: peld batch --reports may name its report file
# among its inputs. Everything is read first, then the file and its joined
# history are replaced: the same bytes as a merge into a new file, the
# history naming every month's log; merging the same month again is refused
# with 4 and changes nothing; a log named as the report file stays refused; a
# merge past 100 stations says which file took it there and what to do, as
# check does.
set -euo pipefail
. "$(dirname "$0")/../support/binary_test.sh"
cp "$src/samples/SAMPLE.LOG" DEC.LOG
head -n 20 DEC.LOG | sed 's/ Dec / Nov /' >NOV.LOG
head -n 9 DEC.LOG | sed 's/ Dec / Oct /' >OCT.LOG
for m in OCT NOV DEC; do "$peld" batch --report "$m.RPT" "$m.LOG"; done

"$peld" batch --reports --report YEAR.RPT OCT.RPT
"$peld" batch --reports --report YEAR.RPT YEAR.RPT NOV.RPT
"$peld" batch --reports --report YEAR.RPT DEC.RPT YEAR.RPT
"$peld" batch --reports --report FRESH.RPT OCT.RPT NOV.RPT DEC.RPT
cmp YEAR.RPT FRESH.RPT
python3 - <<'PY'
import hashlib, json
h = json.load(open("YEAR.RPT.history"))
assert sorted(s["name"] for s in h["sources"]) == ["DEC.LOG", "NOV.LOG", "OCT.LOG"], h["sources"]
assert h["report"]["sha256"] == hashlib.sha256(open("YEAR.RPT", "rb").read()).hexdigest()
PY
cp YEAR.RPT before.rpt
cp YEAR.RPT.history before.history
status=0
"$peld" batch --reports --report YEAR.RPT YEAR.RPT NOV.RPT 2>said.txt || status=$?
[ "$status" = 4 ] || fail_now "the month merged again ended with $status"
grep -q "counted twice" said.txt || fail_now "the month merged again is not said to be counted twice: $(cat said.txt)"
cmp YEAR.RPT before.rpt && cmp YEAR.RPT.history before.history
status=0
"$peld" batch --report DEC.LOG DEC.LOG 2>said.txt || status=$?
[ "$status" = 4 ] && grep -q "is the input DEC.LOG" said.txt || fail_now "a log as its own report file: $status"
mkdir big && cd big
python3 "$src/bench/make_reports.py" . --files 2 --stations 80 --pool 160 --seed 3 >/dev/null
want="FEB.RPT takes the merge past 100 stations (a report file holds at most 100); for the year use peld table, export or page on the months' report files"
status=0
"$peld" batch --reports --report YEAR.RPT JAN.RPT FEB.RPT 2>said.txt || status=$?
[ "$status" = 3 ] && [ "$(cat said.txt)" = "peld: error 9 TOO MANY STATIONS: $want" ] ||
    fail_now "past 100 stations: $status $(cat said.txt)"
checked=$("$peld" check JAN.RPT FEB.RPT) && fail_now "check says a run would go through"
grep -qxF "    $want" <<<"$checked" || fail_now "check does not say: $want"
"$peld" table JAN.RPT FEB.RPT | grep '^TOTALS' >/dev/null || fail_now "peld table of the two"
echo "year merged in place: ok"
