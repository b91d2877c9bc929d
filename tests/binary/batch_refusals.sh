#!/bin/bash
# peld batch refuses, with 4 and before any work, an input that peld check
# says a run would count wrongly: the check's words on standard error with the
# file and the line, the old report file kept and nothing else written;
# --force runs it all the same and says so.
set -uo pipefail
. "$(dirname "$0")/../support/binary_test.sh"
{
    line 00 "BBS" "Q1ABC-1" "connected on port 1 ......"
    line 05 "BYE" "Q1ABC-1" "disconnected ..........."
} > GOOD.LOG
tr -d '\r' < GOOD.LOG > UNIX.LOG
{
    line 00 "BBS" "END" "connected on port 1 ......"
    line 05 "BYE" "END" "disconnected ..........."
} > END.LOG
: > EMPTY.LOG
printf '"START"\r\n"Q1ABC",1,0,0,5,0,0,0,0,0,0\r\n' > CUT.RPT
printf '"START"\r\n"Q1ABC",1,0,0,5,0,0,0,0,0,0\r\n"END",1,0,0,5\r\nnotes,0,0,0,0,0\r\n' > SHORT.RPT
printf '"START"\r\n"Q1ABC",1,0,0,inf,0,0,0,0,0,0\r\n"END",1,0,0,5,0,0,0,0,0,0\r\n' > INF.RPT

# refused NAME WHAT LINE MODE FILE: the batch ends with 4, names FILE and the
# check's LINE, keeps the old report file and leaves nothing else.
refused() {
    local name="$1" what="$2" where="$3" mode="$4" file="$5"
    mkdir "$name" && cp ./*.LOG ./*.RPT "$name/" && printf 'old' > "$name/OUT.RPT"
    (cd "$name" && "$peld" batch $mode --report OUT.RPT "$file" > out.txt 2> err.txt)
    local got=$?
    [ "$got" = 4 ] || fail "$name: status $got, not 4: $(cat "$name/err.txt")"
    grep -qF "peld: $file: $where" "$name/err.txt" || fail "$name: file and line not named: $(cat "$name/err.txt")"
    grep -qF "$what" "$name/err.txt" || fail "$name: no '$what': $(cat "$name/err.txt")"
    grep -qF -- "--force runs it anyway" "$name/err.txt" || fail "$name: --force not named"
    [ "$(cat "$name/OUT.RPT")" = old ] || fail "$name: the old report file was changed"
    [ -z "$(cd "$name" && ls -A | grep -v -e '\.LOG$' -e '\.RPT$' -e '^out.txt$' -e '^err.txt$')" ] ||
        fail "$name: a refused run left files: $(cd "$name" && ls -A)"
    [ -s "$name/out.txt" ] && fail "$name: wrote to standard output"
}
refused lf-only "its lines end in LF alone" "line 1: would count wrongly" "" UNIX.LOG
grep -qF "sed 's/\$/\\r/' UNIX.LOG > NEW" lf-only/err.txt || fail "lf-only: no conversion command: $(cat lf-only/err.txt)"
refused empty "it is empty" "would count wrongly" "" EMPTY.LOG
refused end-station "a station called END" "line 1: would count wrongly" "" END.LOG

refused no-end "it ends inside a report" "line 1: would count wrongly" --reports CUT.RPT
refused short-end "a counter that is not a number: \"notes\"" "line 4: would count wrongly" --reports SHORT.RPT
refused inf "a counter that is not a number: \"inf\"" "line 2: would count wrongly" --reports INF.RPT
refused report-as-log "it is a report file, not a log" "would count wrongly" "" INF.RPT

# --force runs it anyway, says so, and ends as the run does.
mkdir forced && cp UNIX.LOG forced/
(cd forced && "$peld" batch --force --report OUT.RPT UNIX.LOG > out.txt 2> err.txt)
got=$?
[ "$got" = 0 ] || fail "forced: status $got: $(cat forced/err.txt)"
grep -qF "peld: --force: running UNIX.LOG all the same: line 1: would count wrongly: its lines end in LF alone" \
    forced/err.txt || fail "forced: not said: $(cat forced/err.txt)"
[ -e forced/OUT.RPT ] && [ -e forced/OUT.RPT.history ] || fail "forced: the report file or its history is missing"

# Warnings do not refuse: a connection across a restart goes through.
{
    line 00 "BBS" "Q1ABC-1" "connected on port 1 ......"
    line 01 "Rest" "" "system restarted ........."
    line 05 "BYE" "Q1ABC-1" "disconnected ..........."
} > REST.LOG
mkdir warned && cp REST.LOG warned/
(cd warned && "$peld" batch --report OUT.RPT REST.LOG > out.txt 2> err.txt)
got=$?
[ "$got" = 0 ] || fail "warned: status $got: $(cat warned/err.txt)"
[ -s warned/err.txt ] && fail "warned: said something: $(cat warned/err.txt)"
(cd warned && "$peld" check REST.LOG > out.txt 2> err.txt)
got=$?
[ "$got" = 0 ] || fail "warned: check ended with $got"
grep -qF 'line 3: warning: the connection of "Q1ABC" runs across a restart of the board (Rest at line 2)' warned/out.txt ||
    fail "warned: check: $(cat warned/out.txt)"

exit "$failed"
