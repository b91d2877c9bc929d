#!/usr/bin/env bash
# What the print spooler writes to its standard error reaches the operator:
# in a transcript as soon as the job has ended, in a terminal (tmux) once the
# run has ended and the terminal has been given back, never over the picture.
# (The runs erase their temp logs at the end, so nothing else follows.)
set -u
. "$(dirname "$0")/../support/binary_test.sh"
. "$src/tests/support/tmux_session.sh"

# A spooler that says why it fails, on its standard error.
mkdir bin
printf '#!/bin/sh\necho "lp: Error - No default destination" >&2\ncat >/dev/null\nexit 1\n' >bin/lp
chmod +x bin/lp
answers='OUT.RPT\nL\nSAMPLE.LOG\nN\nP\nN\nN\nY\n'
said='lp: Error - No default destination'

# --- Transcript, standard output and error in one file: the spooler's words
# come right after the answer that started the job, before the not-ready lines.
mkdir piped.d
cp "$src/samples/SAMPLE.LOG" piped.d/
(cd piped.d && printf "$answers" | PATH="$work/bin:$PATH" "$peld" >../piped.out 2>&1)
status=$?
[ "$status" = 0 ] || fail "piped: ended with status $status"
python3 - piped.out "$said" <<'PY' || fail "piped: the spooler's words are not where they belong"
import sys
lines = open(sys.argv[1], encoding="latin-1").read().split("\n")
said = sys.argv[2]
at = [i for i, l in enumerate(lines) if l == said]
choice = [i for i, l in enumerate(lines) if l.endswith("(P,f,b,n)? P")]
paper = [i for i, l in enumerate(lines) if "LPT1: OUT OF PAPER OR NOT TURNED ON" in l]
ok = len(at) == 1 and choice and paper and choice[0] < at[0] < paper[0]
if not ok:
    print("\n".join(lines))
sys.exit(0 if ok else 1)
PY

# --- Terminal: nothing of it while the run goes on; once it has ended, the
# words stand below the picture.
mkdir term.d
cp "$src/samples/SAMPLE.LOG" term.d/
echo "PATH=$work/bin:$PATH" >term.env
mkfifo term.answers
start term 80 25 term.answers
wait_for term "Please enter OUTPUT filename ? " || exit 1
printf 'OUT.RPT\nL\nSAMPLE.LOG\nN\nP\n' >term.answers
wait_for term "LPT1: OUT OF PAPER OR NOT TURNED ON" || exit 1
sleep 0.3
T capture-pane -p -t term | grep -qF "$said" && fail "term: the spooler's words were written over the picture"
printf 'N\nN\nY\n' >term.answers
wait_file term.status
[ "$(cat term.status 2>/dev/null)" = 0 ] || fail "term: ended with status $(cat term.status 2>/dev/null)"
cooked term
T capture-pane -p -t term | sed '/^$/d' >term.txt
[ "$(grep -cxF "$said" term.txt)" = 1 ] || fail "term: the spooler's words are not shown once"
[ "$(tail -n 1 term.txt)" = "$said" ] || { fail "term: the spooler's words are not below the picture"; cat term.txt; }

exit "$failed"
