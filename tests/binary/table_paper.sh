#!/bin/bash
# peld table on paper, through the built program: the title line names the
# period by the report files' histories (else by their names) and the time
# made; the lp spooler (a stand-in on PATH that keeps its arguments) gets a job
# named after the title line and the table in pages; lp without a default
# queue is said in words. The printed table of a batch stays unnamed.
set -uo pipefail
. "$(dirname "$0")/../support/binary_test.sh"
rec() { printf '%s %s %-9s%s\r\n' "$1" "$2" "$3" "$4"; }
{
    rec "Mon Nov 02 10:00:00 2026" BBS Q1ABC "connected on port 1"
    rec "Mon Nov 02 10:20:00 2026" BYE Q1ABC "disconnected"
    rec "Sun Nov 29 18:00:00 2026" BBS Q2XY "connected on port 2"
    rec "Sun Nov 29 18:05:00 2026" BYE Q2XY "disconnected"
} >NOV.LOG
{
    rec "Tue Dec 01 09:00:00 2026" BBS Q1ABC "connected on port 1"
    rec "Tue Dec 01 09:30:00 2026" BYE Q1ABC "disconnected"
    rec "Wed Dec 30 21:00:00 2026" BBS Q3ZZ "connected on port 1"
    rec "Wed Dec 30 21:10:00 2026" BYE Q3ZZ "disconnected"
} >DEC.LOG
"$peld" batch --quiet --report NOV.RPT NOV.LOG || fail_now "the November batch failed"
"$peld" batch --quiet --report DEC.RPT DEC.LOG || fail_now "the December batch failed"
printf '"START"\r\n"Q9OLD",1,0,0,5,0,0,0,0,0,0\r\n"END",1,0,0,5,0,0,0,0,0,0\r\n' >OLD.RPT

mkdir bin
printf '#!/bin/sh\necho $# >"%s/lp.count"\nprintf "%%s\\n" "$@" >"%s/lp.args"\ncat >"%s/lp.job"\n' "$work" "$work" "$work" >bin/lp
chmod +x bin/lp
export SOURCE_DATE_EPOCH=1798761600 # 2027-01-01 00:00 UTC
title="VORN BBS   Nov 02 2026 - Dec 30 2026 and OLD.RPT   made 2027-01-01 00:00 UTC"

# Standard output: the title line and the table, no pages.
"$peld" table --title "VORN BBS" NOV.RPT DEC.RPT OLD.RPT >out.txt || fail "to standard output: status $?"
[ "$(head -n 1 out.txt)" = "$title"$'\r' ] || fail "the title line: [$(head -n 1 out.txt)]"
grep -q $'\f\|page 1 of' out.txt && fail "standard output has pages"
# Under the totals: the doubtful connections (none here) and the file whose
# history does not say when its connections were.
[ "$(tail -n 3 out.txt | tr -d '\r')" = "Connections across a restart: 0, 0 h 0 min, 0.0% of the connect time
Connections over 24 hours:    0, 0 h 0 min, 0.0% of the connect time
Not in the lines above (no activity in their history): OLD.RPT" ] || fail "the lines under the totals: [$(tail -n 3 out.txt)]"

# The spooler: a named job of pages of 6 lines, two rows each.
PATH="$work/bin:$PATH" "$peld" table --print --page-length 6 --title "VORN BBS" NOV.RPT DEC.RPT OLD.RPT ||
    fail "--print: status $?"
[ "$(cat lp.args)" = "-t"$'\n'"$title" ] || fail "the job's arguments: [$(cat lp.args)]"
python3 - lp.job "$title" <<'PY' || fail "the printed pages are not as they should be"
import sys
job = open(sys.argv[1], "rb").read().decode("utf-8")
title = sys.argv[2]
pages = job.split("\f")
rows = [["Q1ABC", "Q2XY"], ["Q3ZZ", "Q9OLD"], ["TOTALS", "Connections"], ["Connections", "Not"]]
ok = len(pages) == len(rows)
for n, (page, calls) in enumerate(zip(pages, rows), 1):
    lines = page.split("\r\n")
    body = lines[2:2 + len(calls)]
    if lines[0] != title or not lines[1].startswith(" CALL ") \
            or [l.split(" ")[0] for l in body] != calls \
            or lines[2 + len(calls):] != ["", "page %d of %d" % (n, len(rows)), ""]:
        ok = False
        print("page %d: %r" % (n, lines))
sys.exit(0 if ok else 1)
PY
# A file gets the same pages (nothing of a spooler in them).
"$peld" table -o PAGES.TXT --page-length 6 --title "VORN BBS" NOV.RPT DEC.RPT OLD.RPT || fail "-o: status $?"
cmp -s PAGES.TXT lp.job || fail "the file's pages differ from the printed ones"

# A batch's printed table: the job stays unnamed.
rm -f lp.count
PATH="$work/bin:$PATH" "$peld" batch --quiet --reports --report ALL.RPT --print NOV.RPT || fail "batch --print: status $?"
[ "$(cat lp.count 2>/dev/null)" = 0 ] || fail "the batch's job got arguments: [$(cat lp.args 2>/dev/null)]"

# No default queue: said in words, with lp's own line; status 3.
printf '#!/bin/sh\ncat >/dev/null\necho "lp: Error - No default destination." >&2\nexit 1\n' >bin/lp
said=$(PATH="$work/bin:$PATH" "$peld" table --print NOV.RPT 2>&1)
status=$?
[ "$status" = 3 ] || fail "no default queue: status $status"
[ "$said" = "peld: no default print queue: set PRINTER or LPDEST to a queue, or make one the default with lpadmin -d QUEUE (lp: Error - No default destination.)" ] ||
    fail "no default queue: [$said]"

# A wrong page length is a wrong command line, named.
said=$("$peld" table -o X.TXT --page-length 0 NOV.RPT 2>&1)
status=$?
[ "$status" = 2 ] || fail "--page-length 0: status $status"
[[ $said == "peld: --page-length takes a number of lines from 6 to 9999, not '0'"* ]] || fail "--page-length 0: [$said]"
[ -e X.TXT ] && fail "--page-length 0: a file was written"
exit "$failed"
