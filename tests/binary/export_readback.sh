#!/bin/bash
# peld export of generated report files, read back by Python's csv and json:
# the same stations and counters as the report file that a report cycle of
# the built program writes from the same files, and sums equal to its END line;
# by period, each file's part as that file exported alone.
set -euo pipefail
. "$(dirname "$0")/../support/binary_test.sh"

python3 "$src/bench/make_reports.py" . --files 3 --stations 45 --odd --seed 7 > /dev/null
printf 'OUT.RPT\nR\nJAN.RPT\nY\nFEB.RPT\nY\nMAR.RPT\nN\nN\nN\nN\n' | TERM=dumb "$peld" > transcript.txt 2> errors.txt ||
    fail_now "report cycle: exit status $? ($(cat errors.txt))"
"$peld" export JAN.RPT FEB.RPT MAR.RPT > export.csv 2> errors.txt || fail_now "export: status $? ($(cat errors.txt))"
[ ! -s errors.txt ] || fail_now "export said: $(cat errors.txt)"
"$peld" export --csv JAN.RPT FEB.RPT MAR.RPT | cmp - export.csv || fail_now "--csv differs from the default"
"$peld" export --json JAN.RPT FEB.RPT MAR.RPT > export.json || fail_now "export --json: status $?"
python3 "$src/tests/binary/export_readback.py" OUT.RPT export.csv export.json

# By period: each file's rows and totals are that file exported alone.
"$peld" export --by period JAN.RPT FEB.RPT MAR.RPT > periods.csv || fail_now "export --by period: status $?"
"$peld" export --json --by period JAN.RPT FEB.RPT MAR.RPT > periods.json || fail_now "export --json --by period: status $?"
for f in JAN FEB MAR; do
    "$peld" export "$f.RPT" > "$f.csv" && "$peld" export --json "$f.RPT" > "$f.json" || fail_now "export $f.RPT: status $?"
done
python3 - periods.csv periods.json <<'PY' || fail_now "the periods are not each file alone"
import csv, json, sys
rows = list(csv.reader(open(sys.argv[1], newline="", encoding="utf-8")))
assert rows[0][:2] == ["PERIOD", "CALL"], rows[0]
doc = json.load(open(sys.argv[2], encoding="utf-8"))
assert doc["by"] == "period" and doc["reports"] == ["JAN.RPT", "FEB.RPT", "MAR.RPT"], doc["reports"]
for name, period in zip(["JAN", "FEB", "MAR"], doc["periods"]):
    alone = list(csv.reader(open(name + ".csv", newline="", encoding="utf-8")))[1:]
    mine = [r[1:] for r in rows[1:] if r[0] == name + ".RPT"]
    assert sorted(mine) == sorted(alone), (name, len(mine), len(alone))
    whole = json.load(open(name + ".json", encoding="utf-8"))
    assert period["period"] == period["report"] == name + ".RPT", period["period"]
    assert period["totals"] == whole["totals"], (name, period["totals"], whole["totals"])
    key = lambda s: s["call"]
    assert sorted(period["stations"], key=key) == sorted(whole["stations"], key=key), name
print("by period: each file alone")
PY

# Odd callsigns: a double quote (from an unquoted item) that only CSV quoting
# keeps whole, a CR LF (inside a quoted one) that reaches no terminal as a
# control but as its code page 437 glyphs, and a formula that a spreadsheet
# takes as text.
printf '"START"\r\nQ"1AB,1,0,0,5,0,0,0,0,0,0\r\n"Q1\r\nX",2,0,0,7,0,0,0,0,0,0\r\n"=1+2",1,0,0,0,0,0,0,0,0,0\r\n"END",4,0,0,12,0,0,0,0,0,0\r\n' > ODD.RPT
"$peld" export ODD.RPT > odd.csv
"$peld" export --json ODD.RPT > odd.json
python3 - odd.csv odd.json <<'PY' || fail_now "odd callsigns do not read back"
import csv, json, sys
rows = list(csv.reader(open(sys.argv[1], newline="", encoding="utf-8")))
assert [r[0] for r in rows[1:]] == ['Q"1AB', "Q1\u266a\u25d9X", "'=1+2"], rows
assert [s["call"] for s in json.load(open(sys.argv[2]))["stations"]] == ['Q"1AB', "Q1\u266a\u25d9X", "=1+2"]
PY
echo "export read back: ok"
