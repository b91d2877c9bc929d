#!/bin/bash
# Periods: batch and check with --month, --from and --to, peld split, and the
# overlap refusal. A period batch writes what a plain batch on exactly the
# period's lines writes; the months of a log add up to the whole log; split
# keeps a month file that a log given alone would shorten; every refusal
# leaves the files as they were.
set -uo pipefail
. "$(dirname "$0")/../support/binary_test.sh"
# A record: stamp, event, callsign, text, with CR LF unless a line end is given.
rec() { printf '%s %s %-9s%s%b' "$1" "$2" "$3" "$4" "${5-\r\n}"; }

# --- The lines of a period, byte for byte --------------------------------
# A log rotated in the middle of a connection across the month's end. Before
# the first stamp a line of noise (it takes that stamp's time); a line ended
# by CR alone; NULs inside a line and between lines; the older log's last
# line without a line end; the newer one ends at a Ctrl-Z with bytes after it.
{
    printf '*** log opened\r\n'
    rec "Sun Nov 29 10:00:00 2026" BBS Q1ABC-1 "connected on port 1 ......"
    rec "Sun Nov 29 10:01:00 2026" MSGI Q1ABC-1 ": 1201  TN Q2XY" '\r'
    rec "Sun Nov 29 10:05:00 2026" BYE Q1ABC-1 "disconnected ....." '\000....\r\n'
    printf '\000\000'
    rec "Mon Nov 30 23:50:00 2026" BBS Q2XY "connected on port 2 ......"
    rec "Tue Dec 01 00:05:00 2026" MSGI Q2XY ": 1205  PN ALL" ''
} > ROT.1
{
    rec "Tue Dec 01 00:10:00 2026" BYE Q2XY "disconnected ..........."
    rec "Tue Dec 01 00:20:00 2026" BBS Q3KLM "connected on port 1 ......"
    printf 'line noise\r\n'
    rec "Tue Dec 01 00:30:00 2026" BYE Q3KLM "disconnected ..........."
    printf '\032Tue Dec 01 09:00:00 2026 BBS  Q4XYZ    after the end\r\n'
} > ROT
# What November and December are, put together by hand: the connection keeps
# its BBS's month, and the cut line gets the line end that keeps it a line.
{ cat ROT.1; printf '\r\n'; head -n 1 ROT; } > nov.want
[ "$(tail -c 2 nov.want | od -An -c | tr -d ' ')" = '\r\n' ] || fail "fixture: nov.want does not end a line"
first=$(head -n 1 ROT | wc -c)
tail -c +$((first + 1)) ROT | head -c $(($(grep -abo $'\032' ROT | cut -d: -f1) - first)) > dec.want

mkdir wf
# The logs begin inside November: counted from their first line on purpose.
expect 4 nov-uncovered "$peld" batch --month 2026-11 --report NOV.RPT ROT.1 ROT
grep -q 'do not reach back to the start of the period (2026-11-01): their earliest line is line 2 (Sun Nov 29 10:00:00 2026) of ROT.1' \
    nov-uncovered.err || fail "nov: the uncovered start is not named: $(cat nov-uncovered.err)"
[ -e NOV.RPT ] && fail "nov: a refused batch wrote the report file"
expect 0 nov-batch "$peld" batch --month 2026-11 --partial --work-dir wf --keep-temp --report NOV.RPT --table NOV.TXT ROT.1 ROT
cmp -s wf/2026-11.LOG nov.want || fail "nov: the period's log is not the November lines byte for byte"
expect 0 dec-batch "$peld" batch --from 2026-12-01 --report DEC.RPT --table DEC.TXT ROT.1 ROT
[ -z "$(ls -A | grep '^\.peld-')" ] || fail "dec: the private work folder was left"
for m in nov dec; do
    M=$(echo $m | tr a-z A-Z)
    expect 0 $m-plain "$peld" batch --report PLAIN-$M.RPT --table PLAIN-$M.TXT $m.want
    cmp -s $M.RPT PLAIN-$M.RPT || fail "$m: the report file differs from a plain batch on its lines"
    cmp -s $M.TXT PLAIN-$M.TXT || fail "$m: the table differs from a plain batch on its lines"
done
grep -q '"Q2XY",1,0,0,20,0,1,' NOV.RPT || fail "nov: the connection across the month's end is not November's"
grep -q '"Q3KLM"' NOV.RPT && fail "nov: December's station is in November"
# The history: each log with the period and what it gave to it.
python3 - <<'PY' || fail "nov: the history does not hold each log's period"
import json
s = json.load(open("NOV.RPT.history"))["sources"]
assert [x["name"] for x in s] == ["ROT.1", "ROT"], s
assert all(x["period"] == {"from": "2026-11-01", "to": "2026-11-30", "partial_from": "Sun Nov 29 10:00:00 2026"}
           for x in s), s
assert [x["records"] for x in s] == [6, 1], s
assert s[1]["first"] == "Tue Dec 01 00:10:00 2026", s
PY
# --from and --to alone: the open end reaches every line.
expect 0 to-batch "$peld" batch --to 2026-11-30 --report TO.RPT ROT.1 ROT
cmp -s TO.RPT NOV.RPT || fail "--to alone: not the November lines"
grep -q '"to": *"2026-11-30"' TO.RPT.history && ! grep -q '"from"' TO.RPT.history ||
    fail "--to alone: the history's period: $(cat TO.RPT.history)"

# --- Months of a generated log add up to the whole log -------------------
python3 "$src/bench/make_log.py" Y.LOG --records 20000 --tick 10 --short-connections --seed 5
expect 0 whole "$peld" batch --report WHOLE.RPT Y.LOG
mkdir months
expect 0 split-months "$peld" split --dir months Y.LOG
months=$(cd months && ls | sed 's/\.LOG$//')
[ "$(echo "$months" | wc -l)" -ge 3 ] || fail "split: fewer than three months: $months"
# The first month is counted from the log's first line (--partial); the last
# has not ended in the log (75), and is counted from its first day on.
first_month=$(echo "$months" | head -1)
last_month=$(echo "$months" | tail -1)
for m in $months; do
    period=(--month "$m")
    if [ "$m" = "$last_month" ]; then
        expect 75 "unended-$m" "$peld" batch --month "$m" --report "M-$m.RPT" Y.LOG
        grep -q "has not ended in the logs yet" "unended-$m.err" || fail "$m: not said: $(cat "unended-$m.err")"
        [ -e "M-$m.RPT" ] && fail "$m: a period not ended wrote the report file"
        period=(--from "$m-01")
    fi
    [ "$m" = "$first_month" ] && period+=(--partial)
    expect 0 "month-$m" "$peld" batch "${period[@]}" --report "M-$m.RPT" Y.LOG
    expect 0 "split-$m" "$peld" batch --report "S-$m.RPT" "months/$m.LOG"
    cmp -s "M-$m.RPT" "S-$m.RPT" || fail "$m: batch --month and the split file differ"
done
python3 "$src/tests/support/months_add_up.py" WHOLE.RPT M-*.RPT || fail "the months do not add up to the whole log"
[ "$(cat months/*.LOG | wc -c)" = "$(wc -c < Y.LOG)" ] || fail "split: the months do not hold every byte"
# By day: the same lines, a file a day.
mkdir days
expect 0 split-days "$peld" split --by day --dir days Y.LOG
[ -f "days/$(echo "$months" | sed -n 2p)-01.LOG" ] || fail "split --by day: no file of the 1st: $(ls days | head -3)"
[ "$(cat days/*.LOG | wc -c)" = "$(wc -c < Y.LOG)" ] || fail "split --by day: the days do not hold every byte"

# --- split on a log that grows, and on a rotated one ---------------------
total=$(wc -l < Y.LOG)
head -n $((total / 2)) Y.LOG > EARLY.LOG
mkdir grow
expect 0 grow-1 "$peld" split --dir grow EARLY.LOG
expect 0 grow-2 "$peld" split --dir grow Y.LOG
grep -q '(unchanged)' grow-2.out && grep -q '(extended)' grow-2.out && grep -q '(written)' grow-2.out ||
    fail "grown log: not unchanged, extended and written months: $(cat grow-2.out)"
for m in $months; do cmp -s "grow/$m.LOG" "months/$m.LOG" || fail "grown log: $m differs from a split of the whole"; done
grep -q "^grow/$(echo "$months" | head -1).LOG: [0-9]* lines, ... ... .. ..:..:.. .... to " grow-2.out ||
    fail "split: a line is not name, lines, first and last stamp: $(head -1 grow-2.out)"
# The rotated pieces together give the same files; the newer one alone is
# refused, naming the month file it would shorten, and nothing changes.
tail -n +$((total / 2 + 1)) Y.LOG > Y.LOG.0
mkdir rot
expect 0 rot-both "$peld" split --dir rot EARLY.LOG Y.LOG.0
for m in $months; do cmp -s "rot/$m.LOG" "months/$m.LOG" || fail "rotated logs: $m differs"; done
(cd rot && ls -A && md5sum ./*) > rot.before
expect 4 rot-alone "$peld" split --dir rot Y.LOG.0
# The month the rotation cut is the one that would lose its first half.
cut_month=$(grep '(extended)' grow-2.out | cut -d: -f1 | sed 's|^grow/||')
grep -q "refused: rot/$cut_month is there and the new one would not begin with all of it" rot-alone.err ||
    fail "rotated log alone: the month file is not named: $(cat rot-alone.err)"
(cd rot && ls -A && md5sum ./*) > rot.after
cmp -s rot.before rot.after || fail "rotated log alone: files were changed or left"
# A last line the board is still writing is left for the next split.
cp EARLY.LOG PART.LOG && printf 'Mon Dec 20 10:0' >> PART.LOG
mkdir part
expect 0 part "$peld" split --dir part PART.LOG
grep -q 'no line end yet' part.err || fail "unfinished line: not said: $(cat part.err)"
mkdir early && "$peld" split --dir early EARLY.LOG > /dev/null
diff -r part early > /dev/null || fail "unfinished line: it went into a month file"
expect 0 part-grown "$peld" split --dir part Y.LOG
for m in $months; do cmp -s "part/$m.LOG" "months/$m.LOG" || fail "unfinished line, then grown: $m differs"; done
# split's own refusals.
: > AFILE
expect 4 dir-file "$peld" split --dir AFILE Y.LOG
expect 4 dir-missing "$peld" split --dir NODIR Y.LOG
expect 4 split-missing "$peld" split --dir part NONE.LOG
expect 2 split-by "$peld" split --by week Y.LOG
grep -q "week" split-by.err || fail "split --by week: not named"
expect 0 split-help "$peld" split --help
grep -q '^usage: peld split' split-help.out || fail "split --help"

# --- Refusals of the period options --------------------------------------
cp NOV.RPT nov.before
for args in "--month 2026-13" "--month 2026-02-30" "--from 2026-02-30" "--from 2026-12-02 --to 2026-12-01" \
    "--month 2026-11 --from 2026-11-02" "--month 2026-11 --reports"; do
    name="bad-$(echo "$args" | tr -c 'a-z0-9' '-')"
    expect 2 "$name" "$peld" batch $args --report NOV.RPT ROT.1 ROT
    word=$(echo "$args" | cut -d' ' -f2)
    grep -q -- "$word\|--reports" "$name.err" || fail "$args: the argument is not named: $(head -1 "$name.err")"
    expect 2 "check-$name" "$peld" check $args ROT.1 ROT
done
# The log of the period's lines never takes the place of an input.
mkdir same && cp nov.want same/2026-11.LOG
expect 4 period-log-is-input "$peld" batch --month 2026-11 --work-dir same --report NOV.RPT same/2026-11.LOG
cmp -s nov.want same/2026-11.LOG || fail "period log: the input was replaced"
grep -q 'which is same/2026-11.LOG' period-log-is-input.err || fail "period log: $(cat period-log-is-input.err)"
expect 4 unreadable "$peld" batch --month 2026-11 --report NOV.RPT ROT.1 NONE.LOG
grep -q NONE.LOG unreadable.err || fail "a missing log: not named"
cmp -s NOV.RPT nov.before || fail "a refused batch changed the report file"
# An error stop names the logs the period's lines came from, not the batch's
# own log of them.
python3 - <<'PY'
with open("MANY.LOG", "wb") as f:
    f.write(b"Mon Nov 30 10:00:00 2026 Rest  system restarted ..............\r\n")
    for i in range(101):
        f.write(("Mon Dec 20 10:00:00 2026 BBS S%04d    connected on port 1 ......\r\n" % i).encode())
    # Two lines after it: a jump that the next line keeps ends the connections.
    f.write(b"Fri Jan 01 10:00:00 2027 Rest  system restarted ..............\r\n")
    f.write(b"Fri Jan 01 10:01:00 2027 Rest  system restarted ..............\r\n")
PY
expect 3 many "$peld" batch --month 2026-12 --report MANY.RPT MANY.LOG
grep -qx 'peld: error 9 TOO MANY STATIONS: the lines of 2026-12 in MANY.LOG' many.err || fail "stop: $(cat many.err)"
# check: the period's lines, and a period without a line.
expect 1 check-nov "$peld" check --month 2026-11 ROT.1 ROT
grep -q 'would stop before any work in peld batch (status 4) unless --partial' check-nov.out ||
    fail "check --month: the uncovered start is not said: $(cat check-nov.out)"
grep -q '^the lines of 2026-11 in "ROT.1" "ROT": log' check-nov.out && grep -q 'records: 7 ' check-nov.out ||
    fail "check --month: $(cat check-nov.out)"
expect 1 check-empty "$peld" check --month 2025-01 ROT.1 ROT
grep -q 'no line of the logs falls in 2025-01' check-empty.out || fail "check, empty period: $(cat check-empty.out)"
expect 4 check-unreadable "$peld" check --month 2026-11 NONE.LOG
# A batch of a period without a line is refused as check says, unless forced.
expect 4 batch-empty "$peld" batch --month 2025-01 --report EMPTY.RPT ROT.1 ROT
grep -q 'no line of the logs falls in 2025-01; --force' batch-empty.err || fail "empty period: $(cat batch-empty.err)"
[ -e EMPTY.RPT ] && fail "empty period: the report file was written"
expect 0 batch-empty-forced "$peld" batch --force --month 2025-01 --report EMPTY.RPT ROT.1 ROT
# What a batch of a period checks is the lines it runs on: a station called
# END in November refuses November (named as the period's lines of the log),
# as it refuses the whole log; one in December does not refuse November.
# (The lines of both logs, so that December's line is read: after ROT's
# Ctrl-Z it would not be.)
{ cat nov.want dec.want; rec "Wed Dec 02 10:00:00 2026" BBS END " connected on port 1 ......"; } > END.LOG
{ rec "Mon Nov 30 10:00:00 2026" BBS END " connected on port 1 ......"; cat END.LOG; } > END-NOV.LOG
expect 4 end-nov "$peld" batch --month 2026-11 --partial --report END-NOV.RPT END-NOV.LOG
grep -q 'the lines of 2026-11 in END-NOV.LOG: line 1: would count wrongly: a station called END' end-nov.err ||
    fail "END in the period: $(cat end-nov.err)"
expect 4 end-plain "$peld" batch --report END-ALL.RPT END-NOV.LOG
expect 0 end-other-month "$peld" batch --month 2026-11 --partial --report END-DEC.RPT END.LOG


# --- Overlaps ------------------------------------------------------------
# A growing log: November taken early, then the grown log whole.
head -n 2 ROT > GROWING.LOG
expect 0 early "$peld" batch --from 2026-12-01 --partial --report EARLY-DEC.RPT GROWING.LOG
expect 0 grown "$peld" batch --report GROWN.RPT ROT
cp GROWN.RPT grown.before
expect 4 overlap "$peld" batch --reports --report YEAR.RPT EARLY-DEC.RPT GROWN.RPT
grep -q 'EARLY-DEC.RPT.*GROWN.RPT.*overlap on 2026-12-01: those days are counted twice' overlap.err ||
    fail "overlap: $(cat overlap.err)"
[ -e YEAR.RPT ] && fail "overlap: the report file was written"
expect 0 overlap-allowed "$peld" batch --reports --allow-overlap --report YEAR.RPT EARLY-DEC.RPT GROWN.RPT
# Two months of one log are two sources; one month twice is the same one twice.
expect 0 two-months "$peld" batch --reports --report BOTH.RPT NOV.RPT DEC.RPT
cp NOV.RPT NOV2.RPT && cp NOV.RPT.history NOV2.RPT.history
expect 4 same-month "$peld" batch --reports --report BOTH.RPT NOV.RPT NOV2.RPT
grep -q 'counted twice' same-month.err || fail "same month twice: $(cat same-month.err)"
# The same records in other bytes (NULs the reader drops) are the same log,
# also when only a period of it is taken.
{ printf '\000'; cat ROT; } > ROT.NULS
expect 4 same-records "$peld" batch --month 2026-12 --report SAME.RPT ROT ROT.NULS
grep -q 'counted twice.*(the same records)' same-records.err || fail "same records: $(cat same-records.err)"
[ -z "$(ls -A | grep '^\.peld-')" ] || fail "same records: the private work folder was left"
# One month from two copies of a growing log, and three.
# (An earlier copy: what it holds of the later one, and a line since lost.)
{ head -n 3 ROT; rec "Tue Dec 01 00:25:00 2026" MSGF Q1ABC " 1203 forwarded to Q9ZZZ ....."; } > ROT.COPY
{ cat ROT.COPY; rec "Tue Dec 01 00:40:00 2026" MSGF Q1ABC " 1204 forwarded to Q9ZZZ ....."; } > ROT.COPY2
expect 4 copies "$peld" batch --month 2026-12 --report COPIES.RPT ROT.COPY ROT
grep -q 'ROT and ROT.COPY hold the same lines, from line 1 of ROT and line 1 of ROT.COPY' copies.err ||
    fail "copies: $(cat copies.err)"
# export, page and table refuse it as a batch does, three times over when
# three sources cover the days; --allow-overlap merges them and says so.
expect 0 dec-copy "$peld" batch --from 2026-12-01 --partial --report DEC-COPY.RPT ROT.COPY
expect 0 dec-copy2 "$peld" batch --from 2026-12-01 --partial --report DEC-COPY2.RPT ROT.COPY2
expect 4 export "$peld" export DEC.RPT DEC-COPY.RPT DEC-COPY2.RPT
grep -q 'overlap on 2026-12-01: those days are counted three times (--allow-overlap counts them anyway)' export.err ||
    fail "export: $(cat export.err)"
expect 4 table "$peld" table DEC.RPT DEC-COPY.RPT
grep -q 'overlap on 2026-12-01: those days are counted twice (--allow-overlap' table.err || fail "table: $(cat table.err)"
expect 4 page "$peld" page -o P.html DEC.RPT DEC-COPY.RPT
[ -e P.html ] && fail "page: written although refused"
expect 0 page "$peld" page --allow-overlap -o P.html DEC.RPT DEC-COPY.RPT
grep -q '^peld: --allow-overlap: counting them anyway: .*overlap on 2026-12-01' page.err &&
    grep -q 'overlap on 2026-12-01' P.html || fail "page: not said"
expect 0 rotated "$peld" batch --reports --report R.RPT NOV.RPT DEC.RPT

[ "$failed" = 0 ] && echo ok
exit "$failed"
