#!/bin/bash
# contrib/peld-month-end: the peld commands it runs for the months that have
# ended and the years made anew from all their months, with their pages and
# tables, in its own folder; a month not ended yet (left for a later day, or
# 75 when named); a month done already (4 and one line, --redo); a year step
# that failed, mended by the next run; a year that no longer fits in a report
# file (removed, said once, the page and table made all the same); a failing
# batch passed on. Against a stub peld
# that records its arguments, and, where the built peld takes --month, against
# the built peld itself.
set -uo pipefail
. "$(dirname "$0")/../support/binary_test.sh"
script="$src/contrib/peld-month-end"

# --- A stub peld: each call a line in $CALLS; batch and page write their
# outputs; STUB_FAIL="WORD STATUS MESSAGE" fails the call whose arguments hold
# WORD.
mkdir bin
cat > bin/peld <<'STUB'
#!/bin/bash
echo "$*" >> "$CALLS"
if [ -n "${STUB_FAIL:-}" ]; then
    read -r word status message <<< "$STUB_FAIL"
    case " $* " in *" $word "*) echo "$message" >&2; exit "$status" ;; esac
fi
while [ $# -gt 0 ]; do
    case $1 in
        --report) echo "made by the stub" > "$2" && echo '{}' > "$2.history"; shift ;;
        --table | -o) echo "made by the stub" > "$2"; shift ;;
    esac
    shift
done
exit 0
STUB
# A stub date: FAKE_TODAY (YYYY-MM-DD) as %Y and %m.
cat > bin/date <<'STUB'
#!/bin/bash
case $1 in +%Y) echo "${FAKE_TODAY%%-*}" ;; +%m) m="${FAKE_TODAY#*-}"; echo "${m%-*}" ;; *) exit 1 ;; esac
STUB
chmod +x bin/peld bin/date
export CALLS="$work/calls.txt"
export HOME="$work/home"
mkdir "$HOME" logs
printf 'log\r\n' > logs/VORN.LOG

# month_end WANT-STATUS ARGS...: the script from the folder logs/, calls in
# calls.txt, standard error in err.txt.
month_end() {
    local want="$1" got=0
    shift
    : > "$CALLS"
    (cd logs && PATH="$work/bin:$PATH" sh "$script" "$@" > ../out.txt 2> ../err.txt) || got=$?
    [ "$got" = "$want" ] || fail "peld-month-end $*: status $got, not $want: $(cat err.txt)"
    [ -s out.txt ] && fail "peld-month-end $*: wrote to standard output: $(cat out.txt)"
}
calls() {
    local want
    want="$(printf '%s\n' "$@")"
    [ "$(cat "$CALLS")" = "$want" ] || fail "calls: got
$(cat "$CALLS")
wanted
$want"
}

dir="$HOME/peld-month-end"
month_end 0 2026-11 VORN.LOG
calls "batch --quiet --month 2026-11 --report 2026-11.RPT --table 2026-11.TXT $work/logs/VORN.LOG" \
    "batch --quiet --reports --report 2026.RPT 2026-11.RPT" \
    "page --title 2026 -o 2026.html 2026-11.RPT" \
    "table -o 2026.TXT 2026-11.RPT"
[ -s err.txt ] && fail "a month said something: $(cat err.txt)"
for f in 2026-11.RPT 2026-11.RPT.history 2026-11.TXT 2026.RPT 2026.RPT.history 2026.html 2026.TXT; do
    [ -e "$dir/$f" ] || fail "no $f in the default folder"
done

# Without a month, in a folder of one's own: the month just ended after the
# last one done; every year made anew from all its months, never merged.
export PELD_MONTH_END_DIR="$work/stats"
mkdir "$PELD_MONTH_END_DIR" && cp "$dir"/2026-11.* "$PELD_MONTH_END_DIR/"
FAKE_TODAY=2027-01-01 month_end 0 "$work/logs/VORN.LOG" VORN.LOG.1
calls "batch --quiet --month 2026-12 --report 2026-12.RPT --table 2026-12.TXT $work/logs/VORN.LOG $work/logs/VORN.LOG.1" \
    "batch --quiet --reports --report 2026.RPT 2026-11.RPT 2026-12.RPT" \
    "page --title 2026 -o 2026.html 2026-11.RPT 2026-12.RPT" \
    "table -o 2026.TXT 2026-11.RPT 2026-12.RPT"
# A day with nothing new: the year is made again all the same.
FAKE_TODAY=2027-01-02 month_end 0 VORN.LOG
calls "batch --quiet --reports --report 2026.RPT 2026-11.RPT 2026-12.RPT" \
    "page --title 2026 -o 2026.html 2026-11.RPT 2026-12.RPT" \
    "table -o 2026.TXT 2026-11.RPT 2026-12.RPT"
# A machine off for two months catches up, oldest first, and both years are made.
FAKE_TODAY=2027-03-01 month_end 0 VORN.LOG
calls "batch --quiet --month 2027-01 --report 2027-01.RPT --table 2027-01.TXT $work/logs/VORN.LOG" \
    "batch --quiet --month 2027-02 --report 2027-02.RPT --table 2027-02.TXT $work/logs/VORN.LOG" \
    "batch --quiet --reports --report 2026.RPT 2026-11.RPT 2026-12.RPT" \
    "page --title 2026 -o 2026.html 2026-11.RPT 2026-12.RPT" \
    "table -o 2026.TXT 2026-11.RPT 2026-12.RPT" \
    "batch --quiet --reports --report 2027.RPT 2027-01.RPT 2027-02.RPT" \
    "page --title 2027 -o 2027.html 2027-01.RPT 2027-02.RPT" \
    "table -o 2027.TXT 2027-01.RPT 2027-02.RPT"

# A month that has not ended in the logs yet (75: connections still open on
# the 1st): left for a later day, silently, with 0; named, it is 75 with its line.
STUB_FAIL="2027-03 75 peld: 2027-03 has not ended in the logs yet" FAKE_TODAY=2027-04-01 month_end 0 VORN.LOG
calls "batch --quiet --month 2027-03 --report 2027-03.RPT --table 2027-03.TXT $work/logs/VORN.LOG" \
    "batch --quiet --reports --report 2027.RPT 2027-01.RPT 2027-02.RPT" \
    "page --title 2027 -o 2027.html 2027-01.RPT 2027-02.RPT" \
    "table -o 2027.TXT 2027-01.RPT 2027-02.RPT"
[ -s err.txt ] && fail "a month not ended yet said something: $(cat err.txt)"
[ -e "$PELD_MONTH_END_DIR/2027-03.RPT" ] && fail "a month not ended yet was written"
STUB_FAIL="2027-03 75 peld: 2027-03 has not ended in the logs yet" month_end 75 2027-03 VORN.LOG
grep -q "has not ended" err.txt || fail "a named month not ended: $(cat err.txt)"

# An earlier month named: done, and its year made anew from all its months.
month_end 0 2026-10 VORN.LOG
calls "batch --quiet --month 2026-10 --report 2026-10.RPT --table 2026-10.TXT $work/logs/VORN.LOG" \
    "batch --quiet --reports --report 2026.RPT 2026-10.RPT 2026-11.RPT 2026-12.RPT" \
    "page --title 2026 -o 2026.html 2026-10.RPT 2026-11.RPT 2026-12.RPT" \
    "table -o 2026.TXT 2026-10.RPT 2026-11.RPT 2026-12.RPT"

# A month done already: 4 and one line, and peld not run; --redo does it again.
month_end 4 2026-12 VORN.LOG
[ -s "$CALLS" ] && fail "done already: peld was run: $(cat "$CALLS")"
[ "$(wc -l < err.txt)" = 1 ] && grep -q "2026-12 is done already.*--redo 2026-12" err.txt || fail "done already: $(cat err.txt)"
month_end 0 --redo 2026-12 VORN.LOG
calls "batch --quiet --month 2026-12 --report 2026-12.RPT --table 2026-12.TXT $work/logs/VORN.LOG" \
    "batch --quiet --reports --report 2026.RPT 2026-10.RPT 2026-11.RPT 2026-12.RPT" \
    "page --title 2026 -o 2026.html 2026-10.RPT 2026-11.RPT 2026-12.RPT" \
    "table -o 2026.TXT 2026-10.RPT 2026-11.RPT 2026-12.RPT"

# A rotated log given by its name: its pieces beside it are taken too, each
# once, also when one of them is named.
printf 'log\r\n' > logs/ROT.LOG
printf 'log\r\n' > logs/ROT.LOG.1
printf 'log\r\n' | gzip > logs/ROT.LOG.2.gz
month_end 0 2026-05 ROT.LOG
calls "batch --quiet --month 2026-05 --report 2026-05.RPT --table 2026-05.TXT $work/logs/ROT.LOG $work/logs/ROT.LOG.1 $work/logs/ROT.LOG.2.gz" \
    "batch --quiet --reports --report 2026.RPT 2026-05.RPT 2026-10.RPT 2026-11.RPT 2026-12.RPT" \
    "page --title 2026 -o 2026.html 2026-05.RPT 2026-10.RPT 2026-11.RPT 2026-12.RPT" \
    "table -o 2026.TXT 2026-05.RPT 2026-10.RPT 2026-11.RPT 2026-12.RPT"
month_end 0 --redo 2026-05 ROT.LOG.1 ROT.LOG
grep -q "^batch --quiet --month 2026-05 --report 2026-05.RPT --table 2026-05.TXT $work/logs/ROT.LOG.1 $work/logs/ROT.LOG $work/logs/ROT.LOG.2.gz\$" "$CALLS" ||
    fail "a rotated piece named: $(head -n 1 "$CALLS")"
rm -f "$PELD_MONTH_END_DIR"/2026-05.*

# Wrong command lines.
month_end 2 2026-13 VORN.LOG
month_end 2 2026-10
month_end 2 --redo VORN.LOG
month_end 2 --force 2026-10 VORN.LOG
[ -s "$CALLS" ] && fail "a wrong command line ran peld"

# A folder named like an option is a folder all the same; the board's name
# (PELD_TITLE) titles the year's page, with the year, and its table.
PELD_MONTH_END_DIR=-x PELD_TITLE="VORN Vienna" month_end 0 2026-11 VORN.LOG
calls "batch --quiet --month 2026-11 --report 2026-11.RPT --table 2026-11.TXT $work/logs/VORN.LOG" \
    "batch --quiet --reports --report 2026.RPT 2026-11.RPT" \
    "page --title VORN Vienna 2026 -o 2026.html 2026-11.RPT" \
    "table --title VORN Vienna -o 2026.TXT 2026-11.RPT"
for f in 2026-11.RPT 2026-11.TXT 2026.RPT 2026.html 2026.TXT; do
    [ -e "logs/-x/$f" ] || fail "a folder named -x: no $f in it"
done
PELD_MONTH_END_DIR=-x month_end 4 2026-11 VORN.LOG
grep -q "done already: ./-x/2026-11.RPT" err.txt || fail "a folder named -x: $(cat err.txt)"

# Any other failure is passed on with its message, and nothing after it runs.
STUB_FAIL="--month 4 peld: refused before any work" month_end 4 2026-09 VORN.LOG
calls "batch --quiet --month 2026-09 --report 2026-09.RPT --table 2026-09.TXT $work/logs/VORN.LOG"
grep -q "refused before any work" err.txt || fail "month failure not passed on: $(cat err.txt)"
STUB_FAIL="--reports 3 peld: error 61 DISK FULL: 2026.RPT" month_end 3 2026-08 VORN.LOG
grep -q "error 61 DISK FULL" err.txt || fail "year failure not passed on: $(cat err.txt)"
[ "$(wc -l < "$CALLS")" = 2 ] || fail "the page was made after a failed year"
# The year step that failed is mended by the next run, which makes the year
# from all its months, August's too.
FAKE_TODAY=2027-04-02 STUB_FAIL="2027-03 75 not yet" month_end 0 VORN.LOG
grep -q "^batch --quiet --reports --report 2026.RPT 2026-08.RPT 2026-10.RPT" "$CALLS" &&
    grep -q "^batch --quiet --reports --report 2027.RPT" "$CALLS" || fail "the failed year was not made again: $(cat "$CALLS")"

# The year past 100 stations: its report file is removed, said in one line;
# the page and table are made from the months; later runs say nothing more.
STUB_FAIL="--reports 3 peld: error 9 TOO MANY STATIONS: 2026-07.RPT" month_end 0 2026-07 VORN.LOG
calls "batch --quiet --month 2026-07 --report 2026-07.RPT --table 2026-07.TXT $work/logs/VORN.LOG" \
    "batch --quiet --reports --report 2026.RPT 2026-07.RPT 2026-08.RPT 2026-10.RPT 2026-11.RPT 2026-12.RPT" \
    "page --title 2026 -o 2026.html 2026-07.RPT 2026-08.RPT 2026-10.RPT 2026-11.RPT 2026-12.RPT" \
    "table -o 2026.TXT 2026-07.RPT 2026-08.RPT 2026-10.RPT 2026-11.RPT 2026-12.RPT"
[ "$(wc -l < err.txt)" = 1 ] && grep -q "no longer fits in one report file: 2026.RPT is removed" err.txt || fail "year: $(cat err.txt)"
[ -e "$PELD_MONTH_END_DIR/2026.RPT" ] || [ -e "$PELD_MONTH_END_DIR/2026.RPT.history" ] &&
    fail "year: the year's report file that holds only some months is still there"
STUB_FAIL="--reports 3 peld: error 9 TOO MANY STATIONS: 2026-06.RPT" month_end 0 2026-06 VORN.LOG
grep -q "^page --title 2026 -o 2026.html 2026-06.RPT" "$CALLS" || fail "a month after the year passed 100: no page: $(cat "$CALLS")"
[ -s err.txt ] && fail "a month after the year passed 100 said something: $(cat err.txt)"

# --- The built peld, once it takes --month: two months of one log, the year
# and its page; the months add up to the whole log.
if ! "$peld" batch --help | grep -- '--month' >/dev/null; then
    echo "the built peld takes no --month yet: only the stub runs were made"
    exit "$failed"
fi
unset PELD_MONTH_END_DIR
export PELD="$peld"
real="$work/real"
mkdir "$real"
line() { printf '%s %s %-9s%s\r\n' "$1" "$2" "$3" "$4"; }
# Each log reaches back before its months and on past their end (a restart
# line, which counts for no station): a month is done once the logs hold it
# whole.
rest() { printf '%s Rest  system restarted ..............\r\n' "$1"; }
{
    rest "Sat Oct 31 12:00:00 2026"
    line "Mon Nov 30 23:00:00 2026" "BBS" "Q1ABC" "connected on port 1 ......"
    line "Mon Nov 30 23:10:00 2026" "MSGI" "Q1ABC" ": 1201  TN Q2XY"
    line "Mon Nov 30 23:20:00 2026" "BYE" "Q1ABC" "disconnected ..........."
    line "Tue Dec 01 10:00:00 2026" "BBS" "Q2XY" "connected on port 2 ......"
    line "Tue Dec 01 10:30:00 2026" "BYE" "Q2XY" "disconnected ..........."
    rest "Sat Jan 02 12:00:00 2027"
} > logs/REAL.LOG
PELD_MONTH_END_DIR="$real" month_end 0 2026-11 REAL.LOG
PELD_MONTH_END_DIR="$real" month_end 0 2026-12 REAL.LOG
for f in 2026-11.RPT 2026-11.TXT 2026-12.RPT 2026.RPT 2026.RPT.history 2026.html; do
    [ -s "$real/$f" ] || fail "real: no $f"
done
(cd "$real" && "$peld" export 2026.RPT) > year.csv
(cd logs && "$peld" batch --quiet --report "$work/whole.RPT" REAL.LOG) || fail "real: the whole log"
"$peld" export "$work/whole.RPT" > whole.csv
cmp -s year.csv whole.csv || fail "real: the months do not add up to the whole log: $(diff year.csv whole.csv)"
PELD_MONTH_END_DIR="$real" month_end 4 2026-12 REAL.LOG
# The months' own histories name them by period in an export.
(cd "$real" && "$peld" export --by period 2026-11.RPT 2026-12.RPT) > by_period.csv
[ "$(cut -d, -f1,2 by_period.csv | sed 1d | tr -d '\r' | tr '\n' ' ')" = "Nov 2026,Q1ABC Dec 2026,Q2XY " ] ||
    fail "real: by period: $(cat by_period.csv)"

# A log given beside its copy: the batch's refusal, passed on naming both,
# suggests no option that would count the lines twice; nothing is written.
cp logs/REAL.LOG logs/COPY.LOG
PELD_MONTH_END_DIR="$work/copied" month_end 4 2026-11 REAL.LOG COPY.LOG
grep -q "REAL.LOG is counted twice: given as input, and as $work/logs/COPY.LOG given as input" err.txt ||
    fail "copy: not said: $(cat err.txt)"
grep -q -- '--allow' err.txt && fail "copy: an option that counts twice is suggested: $(cat err.txt)"
[ -z "$(ls -A "$work/copied")" ] || fail "copy: written: $(ls -A "$work/copied")"

# A log that begins inside the month: refused, and the way out named is one
# the month-end's user has (peld batch --partial by hand, once).
tail -n +2 logs/REAL.LOG > logs/LATE.LOG
PELD_MONTH_END_DIR="$work/late" month_end 4 2026-11 LATE.LOG
grep -q "do not reach back to the start of the period (2026-11-01).*or do the month once by hand with peld batch --partial" err.txt ||
    fail "late: not said: $(cat err.txt)"

# The same log rotated, its older piece compressed, given by its name: the
# month is what the whole log gives.
head -n 4 logs/REAL.LOG | gzip > logs/ROTATED.LOG.1.gz
tail -n 3 logs/REAL.LOG > logs/ROTATED.LOG
PELD_MONTH_END_DIR="$work/rotated" month_end 0 2026-11 ROTATED.LOG
cmp -s "$real/2026-11.RPT" "$work/rotated/2026-11.RPT" ||
    fail "rotated: the month differs from the whole log's: $(cat err.txt)"

# A year of 120 stations, 60 a month: the year no longer fits in a report
# file, which is removed and said once; the page and the table hold all of them.
big="$work/big"
mkdir "$big"
{
    rest "Sat Oct 31 12:00:00 2026"
    for i in $(seq 1000 1059); do
        line "Mon Nov 16 10:00:00 2026" "BBS" "K$i" "connected on port 1 ......"
        line "Mon Nov 16 10:05:00 2026" "BYE" "K$i" "disconnected ..........."
    done
    rest "Wed Dec 02 12:00:00 2026"
} > logs/NOV.LOG
{
    rest "Mon Nov 30 12:00:00 2026"
    for i in $(seq 2000 2059); do
        line "Wed Dec 16 10:00:00 2026" "BBS" "K$i" "connected on port 1 ......"
        line "Wed Dec 16 10:05:00 2026" "BYE" "K$i" "disconnected ..........."
    done
    rest "Sat Jan 02 12:00:00 2027"
} > logs/DEC.LOG
PELD_MONTH_END_DIR="$big" month_end 0 2026-11 NOV.LOG
got=0
(cd logs && PELD_MONTH_END_DIR="$big" sh "$script" 2026-12 DEC.LOG > ../out.txt 2> ../err.txt) || got=$?
[ "$(grep -c "no longer fits in one report file" err.txt)" = 1 ] || fail "big year: not said once: $(cat err.txt)"
[ -e "$big/2026.RPT" ] && fail "big year: the year's report file that holds November alone is still there"
[ "$got" = 0 ] || fail "big year: status $got: $(cat err.txt)"
[ "$(wc -l < err.txt)" = 1 ] || fail "big year: more than one line: $(cat err.txt)"
grep -q 'K2059' "$big/2026.html" && grep -q 'K1000' "$big/2026.html" || fail "big year: the page lacks stations"
grep -q 'K2059' "$big/2026.TXT" && grep -q 'K1000' "$big/2026.TXT" || fail "big year: the table lacks stations"
exit "$failed"
