#!/bin/bash
# A report file with a second name is overwritten in place and then cut to
# its new size. A kill between the two (through the fault seam) leaves the
# new report file followed by the end of the old one: check, a batch and an
# export that read it say it is damaged and what it should hold, and none
# counts it; cut to that size it is the new report file its history
# describes. A batch that writes it again goes through.
set -uo pipefail
faulty="${3:-}"
[ -x "$faulty" ] || { echo "usage: report_cut_in_place.sh PELD SOURCE_DIR PELD_FAULTS"; exit 2; }
. "$(dirname "$0")/../support/binary_test.sh"

# The old report file two stations long, the new one of one station.
{
    line 00 "BBS" "Q1ABC-1" "connected on port 1 ......"
    line 05 "BYE" "Q1ABC-1" "disconnected ..........."
    line 10 "BBS" "Q3KLM" "connected on port 1 ......"
    line 20 "BYE" "Q3KLM" "disconnected ..........."
} > LONG.LOG
{
    line 30 "BBS" "Q1ABC-1" "connected on port 1 ......"
    line 35 "BYE" "Q1ABC-1" "disconnected ..........."
} > SHORT.LOG
"$peld" batch --report NEW.RPT SHORT.LOG || fail_now "the new report file alone"
new_size=$(stat -c %s NEW.RPT)
"$peld" batch --report OUT.RPT LONG.LOG || fail_now "the old report file"
old_size=$(stat -c %s OUT.RPT)
[ "$old_size" -gt "$new_size" ] || fail_now "the new report file is not the shorter"
ln OUT.RPT SHOWN.RPT

PELD_FAULT=ftruncate:1:KILL "$faulty" batch --report OUT.RPT SHORT.LOG 2> /dev/null
status=$?
[ "$status" = 137 ] || fail_now "the run was not killed at the cut: status $status"
[ "$(stat -c %s OUT.RPT)" = "$old_size" ] || fail_now "the kill did not leave the old size"
cmp -s -n "$new_size" OUT.RPT NEW.RPT || fail_now "the kill did not leave the new bytes first"
tail_bytes=$((old_size - new_size))
want="OUT.RPT is damaged: it holds the new report file followed by $tail_bytes bytes of the old"
fix="truncate -s $new_size OUT.RPT gives the new one back"

# Each reader of it: its status, the words, and no output.
while read -r want_status name args; do
    read -ra words <<< "$args"
    "$peld" "${words[@]}" > "$name.out" 2> "$name.err"
    status=$?
    [ "$status" = "$want_status" ] || fail "$name: status $status, want $want_status"
    grep -qF "$want" "$name.out" "$name.err" && grep -qF "$fix" "$name.out" "$name.err" ||
        fail "$name: not said damaged: $(cat "$name.out" "$name.err")"
    grep -q "would go through" "$name.out" && fail "$name: said to go through"
done << 'CASES'
1 check check OUT.RPT
4 batch batch --reports --report YEAR.RPT OUT.RPT
4 forced batch --reports --force --report YEAR.RPT OUT.RPT
4 export export --force OUT.RPT
4 table table --force OUT.RPT
CASES
[ -e YEAR.RPT ] && fail "a batch merged the damaged report file"
[ -s export.out ] && fail "export printed the damaged report file"

# As it says: cut to its size, it is the new report file, and used.
cp OUT.RPT DAMAGED.RPT
truncate -s "$new_size" OUT.RPT
cmp -s OUT.RPT NEW.RPT || fail "cut to its size it is not the new report file"
"$peld" check OUT.RPT > cut.out
[ $? = 0 ] && grep -q "would go through" cut.out || fail "cut: $(cat cut.out)"
"$peld" export OUT.RPT > /dev/null 2> cut.err || fail "export after the cut: $(cat cut.err)"

# A batch that writes it again, damaged, goes through, and both names see it.
cp DAMAGED.RPT OUT.RPT
"$peld" batch --report OUT.RPT SHORT.LOG 2> next.err || fail "the next batch: $(cat next.err)"
cmp -s OUT.RPT NEW.RPT && cmp -s OUT.RPT SHOWN.RPT || fail "the next batch did not write the new report file"
"$peld" check OUT.RPT | grep "would go through" >/dev/null || fail "after the next batch: not used"
[ "$failed" = 0 ] && echo ok
exit "$failed"
