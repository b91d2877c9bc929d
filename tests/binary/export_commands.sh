#!/bin/bash
# peld export and peld page of the built program: their command lines (help
# on standard output with status 0, a wrong one named with the usage on
# standard error and status 2), bad input refused with a clear message and
# status 4 with nothing written, a year exported by period, and the page of a
# year (12 report files of 100 stations) under 150 KB.
set -euo pipefail
. "$(dirname "$0")/../support/binary_test.sh"

# run <want status> <command...>: standard output to out, error to err.
run() {
    local want="$1"; shift
    set +e; "$@" > out 2> err; local got=$?; set -e
    [ "$got" = "$want" ] || fail_now "$*: status $got, want $want (stderr: $(cat err))"
}

run 0 "$peld" export --help
grep -q '^usage: peld export \[--csv | --json\] \[--by station|period\] \[--allow-twice\]$' out || fail_now "export --help shows no usage"
[ ! -s err ] || fail_now "export --help wrote to stderr"
run 0 "$peld" page --help
grep -q '^usage: peld page -o PAGE.html \[--title TEXT\] \[--allow-twice\]$' out || fail_now "page --help shows no usage"
run 0 "$peld" --help
grep -q 'peld export' out || fail_now "peld --help does not mention export"
run 2 "$peld" export --tsv X.RPT
grep -q "^peld: unknown argument '--tsv'$" err && grep -q '^usage: peld export' err || fail_now "export --tsv: $(cat err)"
[ ! -s out ] || fail_now "a wrong command line printed on stdout"
run 2 "$peld" page X.RPT
grep -q '^peld: -o PAGE.html is missing$' err || fail_now "page without -o: $(cat err)"
run 2 "$peld" export --by month X.RPT
grep -q "^peld: --by 'month' is neither station nor period$" err && grep -q '^usage: peld export' err ||
    fail_now "export --by month: $(cat err)"

python3 "$src/bench/make_reports.py" . --files 12 --stations 100 --history --seed 3 > names.txt
mapfile -t year < names.txt
printf 'Mon Dec 20 10:00:09 2026 BBS Q3KLM-1   connected on port 1 ......\r\n' > NOT.RPT
echo 'old page' > OLD.html
ls -A > before.txt

# refused <message> <args...>: status 4, the message on stderr, nothing written.
refused() {
    local message="$1"; shift
    run 4 "$peld" export "$@"
    grep -qF "$message" err || fail_now "export $*: said '$(cat err)', want '$message'"
    [ ! -s out ] || fail_now "export $*: printed on stdout although refused"
    run 4 "$peld" page -o OLD.html "$@"
    grep -qF "$message" err || fail_now "page $*: said '$(cat err)', want '$message'"
    [ "$(cat OLD.html)" = "old page" ] || fail_now "page $*: the old page was changed"
    ls -A | cmp -s - before.txt || fail_now "page $*: files were left: $(ls -A | diff before.txt - || true)"
    run 4 "$peld" table "$@"
    grep -qF "$message" err || fail_now "table $*: said '$(cat err)', want '$message'"
    [ ! -s out ] || fail_now "table $*: printed on stdout although refused"
}
refused "peld: NOT.RPT is not a report file" JAN.RPT NOT.RPT
refused "peld: NONE.RPT cannot be read: No such file or directory" NONE.RPT
cp FEB.RPT.history keep.history
ls -A > before.txt
echo '{"format": "peld-history", "version": 1, "report": {' > FEB.RPT.history
refused "peld: FEB.RPT.history cannot be used: it is not JSON: " JAN.RPT FEB.RPT
echo '{"format": "peld-history", "version": 7}' > FEB.RPT.history
refused "peld: FEB.RPT.history cannot be used: its version is later than the one this peld reads (1)" JAN.RPT FEB.RPT
mv keep.history FEB.RPT.history

# What a batch of the same report files refuses, refused before any output
# in its words; the option of each merges them all the same, and says so.
# (A year's report file beside its months, as a glob of them all gives it.)
"$peld" batch --quiet --reports --report YEAR.RPT JAN.RPT FEB.RPT
printf '"START"\r\n"Q1ABC",1,nan,0,5,0,0,0,0,0,inf\r\n"END",1,0,0,5,0,0,0,0,0,0\r\n' > NAN.RPT
ls -A > before.txt
while IFS='|' read -r option said args; do
    read -ra files <<< "$args"
    refused "$said" "${files[@]}"
    for command in export page table; do
        out_option=()
        [ "$command" = page ] && out_option=(-o NEW.html)
        run 0 "$peld" "$command" "${out_option[@]}" "$option" "${files[@]}"
        grep -qF "peld: $option" err || fail_now "$command $option $args: said '$(cat err)'"
        rm -f NEW.html
    done
done << 'CASES'
--allow-twice|peld: JAN.RPT is counted twice: given as input, and as ./JAN.RPT given as input (--allow-twice counts it again)|JAN.RPT FEB.RPT ./JAN.RPT
--allow-twice|peld: FEB.LOG is counted twice: in YEAR.RPT (its history, through FEB.RPT), and in FEB.RPT (its history) (--allow-twice counts it again)|YEAR.RPT FEB.RPT
--force|peld: NAN.RPT: line 2: would count wrongly: a counter that is not a number: "nan" (REJ'S of "Q1ABC"), and 1 more after it|JAN.RPT NAN.RPT
CASES
run 4 "$peld" export NAN.RPT
grep -qF 'peld: refused before any work: a run would count NAN.RPT wrongly; --force runs it anyway' err ||
    fail_now "export NAN.RPT: no refusal line: $(cat err)"

# A year by period: a row per station and month, each month named by its
# history; a file without one by its name; the rows add up to the merge's.
printf '"START"\r\n"Q9LOOSE",1,0,0,5,0,0,0,0,0,0\r\n"END",1,0,0,5,0,0,0,0,0,0\r\n' > LOOSE.RPT
run 0 "$peld" export --by period "${year[@]}" LOOSE.RPT
[ ! -s err ] || fail_now "export --by period said: $(cat err)"
head -n 1 out | grep -x $'PERIOD,CALL,CONN,REJ\'S,HRS,MNS,ST,SP,SB,FWD,KILLED,KT,MINUTES\r' >/dev/null || fail_now "by period: header $(head -n 1 out)"
cut -d, -f1 out | sed 1d | uniq > periods.txt
printf '%s\n' "Jan 2026" "Feb 2026" "Mar 2026" "Apr 2026" "May 2026" "Jun 2026" "Jul 2026" "Aug 2026" \
    "Sep 2026" "Oct 2026" "Nov 2026" "Dec 2026" LOOSE.RPT | cmp -s - periods.txt ||
    fail_now "by period: the periods in order: $(tr '\n' '|' < periods.txt)"
[ "$(grep '^LOOSE.RPT,' out)" = $'LOOSE.RPT,Q9LOOSE,1,0,0,5,0,0,0,0,0,0,5\r' ] || fail_now "by period: $(grep LOOSE out)"
rm LOOSE.RPT
run 0 "$peld" export --by period "${year[@]}"
awk -F, 'NR > 1 { conn[$2] += $3; minutes[$2] += $NF } END { for (c in conn) print c, conn[c], minutes[c] }' out | sort > by_period.txt
run 0 "$peld" export "${year[@]}"
awk -F, 'NR > 1 { print $1, $2, $NF + 0 }' out | sort > by_station.txt
[ "$(wc -l < by_station.txt)" = 100 ] && cmp -s by_period.txt by_station.txt || fail_now "by period: the rows do not add up to the merge: $(diff by_station.txt by_period.txt | head)"

# A year on one page.
run 0 "$peld" page -o YEAR.html "${year[@]}"
[ ! -s err ] || fail_now "page of the year said: $(cat err)"
size=$(stat -c %s YEAR.html)
[ "$size" -lt 153600 ] || fail_now "the page of 12 files of 100 stations is $size bytes, not under 150 KB"
[ "$(grep -c '^<tr><td>[0-9]' YEAR.html)" = 100 ] || fail_now "the page's table has not 100 stations"
grep -qF '<tr><th scope="row">Dec 2026</th>' YEAR.html || fail_now "no period named by its month"

# The same month merged twice (allowed) is said, on standard error and on
# the page.
run 0 "$peld" page --allow-twice -o TWICE.html JAN.RPT FEB.RPT JAN.RPT
grep -qF 'peld: --allow-twice: counting it again: JAN.RPT is counted twice: given as input, and given as input again' err ||
    fail_now "a file given twice was not said: $(cat err)"
grep -qF 'JAN.RPT is counted twice' TWICE.html || fail_now "the page does not say that a file is counted twice"
# Three times, by three names of one file: said once, with every place.
ln -sf JAN.RPT JAN-LINK.RPT
run 0 "$peld" page --allow-twice -o THRICE.html JAN.RPT FEB.RPT ./JAN.RPT JAN-LINK.RPT
want='JAN.RPT is counted three times: given as input, as ./JAN.RPT given as input, and as JAN-LINK.RPT given as input'
grep -qxF "peld: --allow-twice: counting it again: $want" err || fail_now "a file given three times was not said so: $(cat err)"
[ "$(wc -l < err)" = 1 ] || fail_now "a file given three times was said more than once: $(cat err)"
grep -qF "$want" THRICE.html || fail_now "the page does not say that a file is counted three times"
run 4 "$peld" export JAN.RPT ./JAN.RPT JAN-LINK.RPT
grep -qxF "peld: $want (--allow-twice counts it again)" err || fail_now "export: a file given three times was not said so: $(cat err)"
rm -f JAN-LINK.RPT
echo "export and page commands: ok (page of 12 x 100 stations: $size bytes)"
