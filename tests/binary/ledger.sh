#!/bin/bash
# What batch and check count, decided before any work: every line once. Logs
# that hold the same lines are refused, logs that only cover the same time go
# through; a plain batch refuses logs named out of time order, a period takes
# them in time order; a period the logs do not reach back to the start of is
# refused (--partial counts from there); a period not ended in the logs ends
# with 75; a compressed rotated piece counts as its lines. Every refusal
# leaves nothing written.
set -uo pipefail
. "$(dirname "$0")/../support/binary_test.sh"
needs python3 gzip
# said NAME TEXT: standard error (and output) of NAME hold TEXT.
said() { grep -qF -- "$2" "$1.err" "$1.out" || fail "$1: does not say [$2]: $(cat "$1.err" "$1.out")"; }

# A board's log from Oct 31 to Jan 02: a connection each day at 10:00 of one
# of three stations, and `board` makes the lines of another board (other
# stations, other minutes). Lines written as the board writes them, CR LF.
logof() {
    python3 - "$@" <<'PY'
import datetime, sys
out, first, last, board = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4]
day = datetime.date.fromisoformat(first)
end = datetime.date.fromisoformat(last)
calls = ["Q1ABC", "Q2XY", "Q3KLM"] if board == "1" else ["K7ONE", "K7TWO"]
minute = 0 if board == "1" else 7
with open(out, "wb") as f:
    n = 0
    while day <= end:
        c = calls[n % len(calls)]
        for m, ev, text in ((minute, "BBS", "connected on port 1 ......"), (minute + 5, "MSGI", ": 12%02d  TN ALL" % (n % 100)),
                            (minute + 20, "BYE", "disconnected ..........")):
            t = datetime.datetime(day.year, day.month, day.day, 10, m)
            f.write(("%s %s %-9s%s\r\n" % (t.strftime("%a %b %d %H:%M:%S %Y"), ev, c, text)).encode())
        n += 1
        day += datetime.timedelta(days=1)
PY
}
logof WHOLE.LOG 2026-10-31 2027-01-02 1
# Rotated by size twice in November: three pieces, oldest .2.
lines=$(wc -l < WHOLE.LOG)
sed -n '1,48p' WHOLE.LOG > VORN.LOG.2     # to Nov 15
sed -n '49,108p' WHOLE.LOG > VORN.LOG.1   # Nov 16 to Dec 05
sed -n "109,${lines}p" WHOLE.LOG > VORN.LOG
cat VORN.LOG.2 VORN.LOG.1 VORN.LOG | cmp -s - WHOLE.LOG || fail_now "fixture: the pieces are not the log"

# --- Plain batches: as named, the same lines never twice ------------------
# NAME STATUS WHAT-IT-SAYS ARGS...: a batch of the logs ARGS.
while IFS='|' read -r name want words args; do
    [ -n "$name" ] || continue
    # shellcheck disable=SC2086
    expect "$want" "$name" "$peld" batch --quiet --report "$name.RPT" $args
    [ -z "$words" ] || said "$name" "$words"
    if [ "$want" != 0 ]; then
        [ -e "$name.RPT" ] && fail "$name: a refused batch wrote the report file"
        [ -e "$name.RPT.history" ] && fail "$name: a refused batch wrote the history"
    fi
done <<'CASES'
oldest-first|0||VORN.LOG.2 VORN.LOG.1 VORN.LOG
newest-first|4|in time order: VORN.LOG.2 VORN.LOG.1 VORN.LOG (--force runs them as named)|VORN.LOG VORN.LOG.1 VORN.LOG.2
newest-forced|0|--force: running the logs as named|--force VORN.LOG VORN.LOG.1 VORN.LOG.2
old-copy|4|WHOLE.LOG and VORN.LOG.2 hold the same lines, from line 1 of WHOLE.LOG and line 1 of VORN.LOG.2|VORN.LOG.2 WHOLE.LOG
piece-twice|4|hold the same lines, from line 1 of VORN.LOG.1 and line 49 of WHOLE.LOG|WHOLE.LOG VORN.LOG.1
piece-allowed|0||--allow-twice WHOLE.LOG VORN.LOG.1
partial-alone|2|--partial|--partial WHOLE.LOG
CASES
# The pieces oldest first count as the whole log does.
expect 0 whole "$peld" batch --quiet --report WHOLE.RPT WHOLE.LOG
cmp -s WHOLE.RPT oldest-first.RPT || fail "the rotated pieces do not count as the whole log"

# Logs that cover the same time but share no line go through: two boards'
# logs of one month, and a clock set back a few minutes at a rotation.
logof BOARD2.LOG 2026-10-31 2027-01-02 2
expect 0 two-boards "$peld" batch --quiet --report BOARDS.RPT WHOLE.LOG BOARD2.LOG
expect 0 two-boards-month "$peld" batch --quiet --month 2026-11 --report BOARDS-11.RPT WHOLE.LOG BOARD2.LOG
grep -q K7ONE BOARDS-11.RPT && grep -q Q1ABC BOARDS-11.RPT || fail "two boards: a board's stations are missing"
{
    printf 'Sun Nov 15 10:18:00 2026 MSGI Q1ABC    : 1299  TN ALL\r\n'
    cat VORN.LOG.1
} > STEPPED.LOG.1 # the clock set back 2 minutes: its first line before .2's last
expect 0 clock-step "$peld" batch --quiet --report STEP.RPT VORN.LOG.2 STEPPED.LOG.1 VORN.LOG
expect 0 clock-step-month "$peld" batch --quiet --month 2026-11 --report STEP-11.RPT VORN.LOG.2 STEPPED.LOG.1 VORN.LOG
# One line written twice across a rotation: the older piece's last line is
# the newer one's first too. One line is no run of lines: it goes through.
{ tail -n 1 VORN.LOG.2; cat VORN.LOG.1; } > TWICE.LOG.1
expect 0 line-twice "$peld" batch --quiet --report TWICE.RPT VORN.LOG.2 TWICE.LOG.1 VORN.LOG
expect 0 line-twice-month "$peld" batch --quiet --month 2026-11 --report TWICE-11.RPT VORN.LOG TWICE.LOG.1 VORN.LOG.2
expect 0 line-twice-check "$peld" check VORN.LOG.2 TWICE.LOG.1 VORN.LOG
# The bundled sample, rotated where its stamps first step back (line 8 is
# six seconds before line 7): the pieces count as the whole sample.
head -n 7 "$src/samples/SAMPLE.LOG" > SAMPLE.LOG.1
tail -n +8 "$src/samples/SAMPLE.LOG" > SAMPLE.LOG
expect 0 sample-whole "$peld" batch --quiet --report SAMPLE-WHOLE.RPT "$src/samples/SAMPLE.LOG"
expect 0 sample-rotated "$peld" batch --quiet --report SAMPLE-ROT.RPT SAMPLE.LOG.1 SAMPLE.LOG
cmp -s SAMPLE-WHOLE.RPT SAMPLE-ROT.RPT || fail "sample: the rotated pieces do not count as the whole sample"
expect 0 sample-check "$peld" check SAMPLE.LOG.1 SAMPLE.LOG

# --- With a period: time order, coverage, an end -----------------------------
expect 0 month "$peld" batch --quiet --month 2026-11 --report NOV.RPT VORN.LOG.2 VORN.LOG.1 VORN.LOG
expect 0 month-newest-first "$peld" batch --quiet --month 2026-11 --report NOV-R.RPT VORN.LOG VORN.LOG.1 VORN.LOG.2
cmp -s NOV.RPT NOV-R.RPT || fail "a period of logs named newest first is not the period of them in time order"
# The history names the logs that gave the month lines, in time order: a
# rotated piece that holds none of them (VORN.LOG begins in December) is left
# out, so the month done before and after that piece was made names the same.
expect 0 month-two-pieces "$peld" batch --quiet --month 2026-11 --report NOV-2.RPT VORN.LOG.1 VORN.LOG.2
cmp -s NOV-2.RPT NOV.RPT || fail "the month of the two pieces that hold it is not the month of all three"
python3 - <<'PY' || fail "the history of a month does not name exactly the logs that gave it lines"
import json
def sources(name):
    return [(x["name"], x["sha256"], x["records"]) for x in json.load(open(name + ".history"))["sources"]]
s = sources("NOV-R.RPT")
assert [x[0] for x in s] == ["VORN.LOG.2", "VORN.LOG.1"], s
assert sources("NOV.RPT") == s and sources("NOV-2.RPT") == s, (sources("NOV.RPT"), sources("NOV-2.RPT"))
PY
expect 4 month-copy "$peld" batch --quiet --month 2026-11 --report COPY.RPT VORN.LOG.1 WHOLE.LOG
said month-copy "hold the same lines"
[ -e COPY.RPT ] && fail "month-copy: a refused batch wrote the report file"
# A piece missing for the month: refused, naming the line; --partial counts
# from there, and the history and the page say so.
expect 4 uncovered "$peld" batch --quiet --month 2026-11 --report PART.RPT VORN.LOG.1 VORN.LOG
said uncovered "do not reach back to the start of the period (2026-11-01): their earliest line is line 1 (Mon Nov 16 10:00:00 2026) of VORN.LOG.1"
[ -e PART.RPT ] && fail "uncovered: a refused batch wrote the report file"
expect 0 partial "$peld" batch --quiet --month 2026-11 --partial --report PART.RPT VORN.LOG.1 VORN.LOG
python3 - <<'PY' || fail "partial: the history does not say where it was counted from"
import json
s = json.load(open("PART.RPT.history"))["sources"]
assert all(x["period"].get("partial_from") == "Mon Nov 16 10:00:00 2026" for x in s), s
PY
expect 0 partial-page "$peld" page -o PART.html PART.RPT
grep -q 'partial, from Mon Nov 16 10:00:00 2026' PART.html || fail "partial: the page does not say it"

# A month-end at 00:15 on the 1st: a connection begun on the 30th still open
# (its BYE, still to come, is November's): 75, nothing written; a day later
# its 24 hours are over and the month is done. No line after the month: 75.
sed -n '1,93p' WHOLE.LOG > ENDS.LOG # to Nov 30's BYE
{
    cat ENDS.LOG
    printf 'Mon Nov 30 23:50:00 2026 BBS Q9LATE    connected on port 1 ......\r\n'
    printf 'Tue Dec 01 00:15:00 2026 MSGI Q1ABC    : 1300  TN ALL\r\n'
} > AT-0015.LOG
{
    cat AT-0015.LOG
    printf 'Wed Dec 02 00:15:00 2026 MSGI Q1ABC    : 1301  TN ALL\r\n'
} > DAY-LATER.LOG
while IFS='|' read -r name want words log; do
    [ -n "$name" ] || continue
    expect "$want" "$name" "$peld" batch --quiet --month 2026-11 --report "$name.RPT" "$log"
    [ -z "$words" ] || said "$name" "$words"
    [ "$want" = 0 ] || [ ! -e "$name.RPT" ] || fail "$name: a period not ended wrote the report file"
    expect "$([ "$want" = 0 ] && echo 0 || echo 1)" "check-$name" "$peld" check --month 2026-11 "$log"
    [ "$want" = 0 ] || said "check-$name" "status 75"
done <<'CASES'
open-at-0015|75|the connection of Q9LATE begun at line 94 (2026-11-30 23:50:00) of AT-0015.LOG is still open and may end with a line that belongs to the period; it can be done after 2026-12-01 23:50:00|AT-0015.LOG
a-day-later|0||DAY-LATER.LOG
no-line-after|75|they hold no line after 2026-11-30; it can be done after 2026-12-01 00:00:00|ENDS.LOG
CASES

# --- Compressed pieces --------------------------------------------------------
gzip -c VORN.LOG.1 > VORN.LOG.1.gz
gzip -c VORN.LOG.2 > VORN.LOG.2.gz
expect 0 gz-plain "$peld" batch --quiet --report GZ.RPT VORN.LOG.2.gz VORN.LOG.1.gz VORN.LOG
cmp -s GZ.RPT oldest-first.RPT || fail "gz: the compressed pieces do not count as the plain ones"
# The history keeps the bytes as stored (the .gz) and the records as read.
python3 - <<'PY' || fail "gz: the history does not keep the stored file's SHA-256 and its lines' digest"
import hashlib, json
gz = json.load(open("GZ.RPT.history"))["sources"]
plain = json.load(open("oldest-first.RPT.history"))["sources"]
for g, p in zip(gz, plain):
    assert g["sha256"] == hashlib.sha256(open(g["name"], "rb").read()).hexdigest(), g
    assert g["records_sha256"] == p["records_sha256"] and g["records"] == p["records"], (g, p)
assert gz[0]["sha256"] != plain[0]["sha256"]
PY
expect 0 gz-month "$peld" batch --quiet --month 2026-11 --report GZ-11.RPT VORN.LOG.1.gz VORN.LOG VORN.LOG.2.gz
cmp -s GZ-11.RPT NOV.RPT || fail "gz: the month of compressed pieces is not the month of the plain ones"
expect 0 gz-check "$peld" check VORN.LOG.2.gz VORN.LOG.1.gz VORN.LOG
expect 1 gz-copy-check "$peld" check VORN.LOG.1.gz VORN.LOG.1
said gz-copy-check "VORN.LOG.1.gz is counted twice: given as input, and as VORN.LOG.1 given as input (the same records)"
printf 'no gzip at all\r\n' > BAD.LOG.gz
head -c 60 VORN.LOG.1.gz > CUT.LOG.gz
for bad in BAD.LOG.gz CUT.LOG.gz; do
    expect 4 "plain-$bad" "$peld" batch --quiet --report "$bad.RPT" VORN.LOG.2 "$bad"
    said "plain-$bad" "$bad"
    expect 4 "month-$bad" "$peld" batch --quiet --month 2026-11 --report "$bad.RPT" VORN.LOG.2 "$bad"
    said "month-$bad" "$bad"
    [ -e "$bad.RPT" ] && fail "$bad: a refused batch wrote the report file"
done

# --- check: what the batch would refuse, and the clock ------------------------
expect 1 check-order "$peld" check VORN.LOG VORN.LOG.1
said check-order "in time order: VORN.LOG.1 VORN.LOG"
expect 1 check-copy "$peld" check VORN.LOG.2 WHOLE.LOG
said check-copy "hold the same lines"
expect 0 check-boards "$peld" check WHOLE.LOG BOARD2.LOG
# With a period, check takes the logs in time order as the batch does.
expect 0 check-month-newest-first "$peld" check --month 2026-11 VORN.LOG VORN.LOG.1 VORN.LOG.2
said check-month-newest-first 'the lines of 2026-11 in "VORN.LOG.2" "VORN.LOG.1" "VORN.LOG"'
{
    sed -n '1,10p' WHOLE.LOG
    printf 'Fri Nov 03 10:00:00 2028 MSGI Q1ABC    : 1302  TN ALL\r\n'
    sed -n '11,20p' WHOLE.LOG
} > AHEAD.LOG
expect 0 check-clock "$peld" check AHEAD.LOG
said check-clock "line 11: warning: the clock jumps ahead by more than 24 hours at line 11 (Fri Nov 03 10:00:00 2028)"
said check-clock "and back at line 12"
cat check-clock.out check-clock.err | grep "clock jumps back" >/dev/null && fail "check-clock: the way back from one line ahead is warned of again"

[ "$failed" = 0 ] && echo ok
exit "$failed"
