#!/bin/bash
# The commands of the built program around their work: out of memory caught
# and said with status 4 (3 once the work has begun) instead of an abort, the
# outputs refused before any work, and the option forms every command takes.
set -uo pipefail
. "$(dirname "$0")/../support/binary_test.sh"

# run WANT ARGS...: standard output to out, error to err.
run() {
    local want="$1"; shift
    "$@" > out 2> err
    local got=$?
    [ "$got" = "$want" ] || fail "$*: status $got, want $want (stderr: $(cat err))"
}

printf '"START"\r\n"Q1ABC",3,0,1,25,2,0,4,12,1,0\r\n"END",3,0,1,25,2,0,4,12,1,0\r\n' > A.RPT
printf 'Mon Dec 20 10:00:00 2026 BBS Q1ABC-1   connected on port 1 ......\r\n' > A.LOG

# --- A report file larger than the memory the command may take (a sparse
# file of 1 GB): it is read as a stream, for its SHA-256 and its records, so
# no command runs out of memory on it; export and page find no report in it.
# A sanitizer build cannot run under a memory limit at all; there the case is
# skipped.
if (ulimit -v 400000 && "$peld" --version > /dev/null 2>&1); then
    truncate -s 1G HUGE.RPT
    for args in "export HUGE.RPT" "page -o P.html HUGE.RPT" "batch --reports --report O.RPT HUGE.RPT"; do
        # shellcheck disable=SC2086
        (ulimit -v 400000 && exec "$peld" $args > out 2> err)
        got=$?
        ! grep -q 'out of memory' err || fail "$args: out of memory: $(head -c 300 err)"
        case $args in
            batch*) [ "$got" = 0 ] || [ "$got" = 4 ] || fail "$args: status $got: $(head -c 300 err)" ;;
            *)
                [ "$got" = 4 ] || fail "$args: status $got, want 4: $(head -c 300 err)"
                grep -qF 'peld: HUGE.RPT is not a report file' err || fail "$args: $(head -c 300 err)"
                [ ! -s out ] || fail "$args: printed although refused"
                ;;
        esac
    done
    [ -z "$(ls -A | grep -v -e '^A\.' -e '^O\.RPT' -e '^HUGE\.RPT$' -e '^out$' -e '^err$')" ] || fail "a large report file left files: $(ls -A)"
    rm -f HUGE.RPT O.RPT O.RPT.history
else
    echo "skipped: out of memory (no memory limit under this build)"
fi

# --- Option forms: --opt=value and -- in every command.
run 0 "$peld" export --csv -- A.RPT
grep -q '^Q1ABC,3' out || fail "export --: $(cat out)"
run 0 "$peld" page --output=P.html A.RPT
[ -s P.html ] || fail "page --output=: no page"
run 0 "$peld" batch --quiet --report=B.RPT --table=B.TXT A.LOG
[ -s B.RPT ] && [ -s B.TXT ] || fail "batch --report=: $(ls)"
cp A.LOG ./-x.LOG
run 0 "$peld" check -- -x.LOG
grep -q '^-x.LOG: log' out || fail "check --: $(cat out)"
for cmd in "" batch check export page; do
    # shellcheck disable=SC2086
    run 2 "$peld" $cmd --bogus=1
    grep -q "^peld: unknown argument '--bogus=1'$" err && grep -q '^usage: peld' err || fail "$cmd --bogus=1: $(cat err)"
    [ ! -s out ] || fail "$cmd --bogus=1 printed on standard output"
    # shellcheck disable=SC2086
    run 2 "$peld" $cmd ""
    grep -q '^peld: argument 1 is empty$' err || fail "$cmd '': $(cat err)"
done
run 2 "$peld" --work-dir
grep -qx "peld: option '--work-dir' needs a value" <(head -n 1 err) || fail "--work-dir: $(cat err)"

# --- Exports reach a terminal without a control: a callsign that would set
# the title or clear the screen comes out as its glyphs.
printf '"START"\r\n"\033]0;owned\007",1,0,0,5,0,0,0,0,0,0\r\n"\033[2J",1,0,0,5,0,0,0,0,0,0\r\n"END",2,0,0,10,0,0,0,0,0,0\r\n' > ESC.RPT
for form in --csv --json; do
    run 0 "$peld" export "$form" ESC.RPT
    [ -z "$(tr -d '\r\n' < out | tr -d '\040-\176\200-\377')" ] || fail "export $form: a control reached the output: $(od -c out | head)"
    grep -q '←\[2J' out || fail "export $form: no glyphs: $(cat out)"
done

# --- Outputs refused before any work: status 4, the file named, nothing
# written, not even a temp log in the work folder.
mkdir FOLDER.RPT
run 4 "$peld" batch --work-dir W --report FOLDER.RPT A.LOG
grep -qx 'peld: the report file FOLDER.RPT is a folder' err || fail "report folder: $(cat err)"
[ ! -e W ] || fail "report folder: the work folder was made: $(ls -A W)"
run 4 "$peld" batch --reports --report A.RPT.history A.RPT
grep -q '^peld: the report file A.RPT.history has the name of a history' err || fail "report history: $(cat err)"
run 4 "$peld" page -o A.RPT.history A.RPT
grep -q '^peld: the page A.RPT.history has the name of a history' err || fail "page history: $(cat err)"
run 4 "$peld" batch --report C.RPT --table=C.RPT.history A.LOG
grep -q '^peld: the text table C.RPT.history has the name of a history' err || fail "table history: $(cat err)"
[ ! -e A.RPT.history ] && [ ! -e C.RPT ] && [ ! -e C.RPT.history ] || fail "a refused command wrote a history"

[ "$failed" = 0 ] && echo ok
exit "$failed"
