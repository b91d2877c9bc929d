#!/usr/bin/env bash
# The built program in a real terminal (tmux) and signals: every signal that
# ends it puts the terminal back first; a file size limit makes a write fail
# (the error stop) instead of killing the program in the middle of a line; a
# print command that never ends does not hold off Ctrl-C.
set -u
. "$(dirname "$0")/../support/binary_test.sh"
. "$src/tests/support/tmux_session.sh"

status_of() { cat "$1.status" 2>/dev/null; }

# --- Signals whose default action ends the program, some with a core dump:
# each ends it with that signal, the terminal in its normal mode and the whole
# screen scrolling again.
signals="USR1 USR2 ALRM VTALRM PROF IO XCPU SYS TRAP PWR STKFLT QUIT TERM RTMIN RTMIN+3 RTMAX"
for sig in $signals; do start "sig$sig" 80 25; done
for sig in $signals; do
    wait_for "sig$sig" "Please enter OUTPUT filename ? " || exit 1
    wait_file "sig$sig.pid" || exit 1
    kill -s "$sig" "$(cat "sig$sig.pid")"
done
for sig in $signals; do
    want=$((128 + $(kill -l "$sig")))
    wait_file "sig$sig.status" || continue
    [ "$(status_of "sig$sig")" = "$want" ] || fail "SIG$sig: status $(status_of "sig$sig"), not $want"
    cooked "sig$sig"
    [ "$(region "sig$sig")" = "0,24" ] || fail "SIG$sig: scrolling region $(region "sig$sig") left"
done

# --- A file size limit: the temp log that reaches it is taken back to its
# last whole line and the run stops with an error it can go on from.
mkdir fsize.d
python3 - <<'PY'
stamp = "Tue Dec 21 11:22:33 2026 "
with open("fsize.d/BIG.LOG", "wb") as f:
    for i in range(300):
        f.write((stamp + "BBS Q1ABC      %05d " % i + "." * 30 + "\r\n").encode())
PY
echo 4096 >fsize.fsize
mkfifo fsize.answers
start fsize 80 25 fsize.answers
wait_for fsize "Please enter OUTPUT filename ? " || exit 1
printf 'OUT.RPT\nL\nBIG.LOG\n' >fsize.answers
wait_for fsize "AN ERROR HAS OCCURRED. DO YOU WISH TO CONTINUE? (Y/N)? " || exit 1
# EFBIG is 61 (like a full disk) where the file layer maps it.
if grep -q EFBIG "$src/src/os/system_errors.cpp"; then
    T capture-pane -p -t fsize | grep -qE '^ 61( |$)' || fail "fsize: the error stop does not show 61"
fi
printf 'N\n' >fsize.answers
wait_file fsize.status
[ "$(status_of fsize)" = 0 ] || fail "fsize: ended with status $(status_of fsize), not 0 (SIGXFSZ is $((128 + 25)))"
cooked fsize
python3 - fsize.d/Q1ABC <<'PY' || fail "fsize: the temp log is not whole lines"
import re, sys
data = open(sys.argv[1], "rb").read()
lines = data.split(b"\r\n")
# The first records of the log in order, each as long as the first, then CR LF.
ok = 0 < len(data) < 4096 and lines[-1] == b"" and all(
    re.fullmatch(rb"Tue Dec 21 11:22:33 2026 BBS Q1ABC {6}%05d \.+" % i, l) and len(l) == len(lines[0])
    for i, l in enumerate(lines[:-1]))
sys.exit(0 if ok else 1)
PY

# --- A print command that never ends, and takes no notice of Ctrl-C itself:
# the table has gone to it, the program waits for it, and Ctrl-C ends the
# program ("*Break*", status 0) and the command with all it started.
mkdir wait.d
cp "$src/samples/SAMPLE.LOG" wait.d/
forever=$((700000 + $$ % 100000))
echo "PELD_PRINTER=|trap '' INT; cat > printed.txt; sleep $forever; true" >wait.env
mkfifo wait.answers
start wait 80 25 wait.answers
wait_for wait "Please enter OUTPUT filename ? " || exit 1
printf 'OUT.RPT\nL\nSAMPLE.LOG\nN\nP\n' >wait.answers
for _ in $(seq 100); do pgrep -f "^sleep $forever" >/dev/null && break; sleep 0.1; done
pgrep -f "^sleep $forever" >/dev/null || fail "wait: the print command did not get the whole table"
sleep 0.3
[ -e wait.status ] && fail "wait: the program did not wait for the print command"
T send-keys -t wait C-c
wait_file wait.status
[ "$(status_of wait)" = 0 ] || fail "wait: Ctrl-C ended with status $(status_of wait)"
T capture-pane -p -t wait | grep -qx '\*Break\*' || fail "wait: no *Break* line"
cooked wait
for _ in $(seq 50); do pgrep -f "^sleep $forever" >/dev/null || break; sleep 0.1; done
pgrep -f "^sleep $forever" >/dev/null && fail "wait: the print command was left running"

exit "$failed"
