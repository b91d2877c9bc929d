#!/bin/bash
# What the built program reads and how it ends on the system's limits: an
# input that is no regular file (a named pipe, a device) is refused at once,
# never waited for, by every command; a history is bounded; a large report
# file is read as a stream; a file size limit makes export and page end with
# 3 and leave no temporary file.
set -euo pipefail
. "$(dirname "$0")/../support/binary_test.sh"

# run <want status> <command...>: standard output to out, error to err; a
# command that waits is stopped after 20 s and fails the test.
run() {
    local want="$1"; shift
    set +e; timeout 20 "$@" > out 2> err < /dev/null; local got=$?; set -e
    [ "$got" != 124 ] || fail_now "$*: still waiting after 20 s"
    [ "$got" = "$want" ] || fail_now "$*: status $got, want $want (stderr: $(cat err))"
}

python3 "$src/bench/make_reports.py" . --files 1 --stations 10 --history --seed 3 > /dev/null
printf 'Mon Dec 20 10:00:09 2026 BBS Q3KLM       connected on port 1 ......\r\nMon Dec 20 10:05:09 2026 BYE Q3KLM       .....\r\n' > A.LOG
mkfifo PIPE.RPT

# --- A report file that is a named pipe, for each command that reads one.
run 4 "$peld" export PIPE.RPT
grep -qF "peld: PIPE.RPT cannot be read: not a regular file" err || fail_now "export of a pipe: $(cat err)"
run 4 "$peld" page -o P.html PIPE.RPT
grep -qF "peld: PIPE.RPT cannot be read: not a regular file" err || fail_now "page of a pipe: $(cat err)"
[ ! -e P.html ] || fail_now "page of a pipe wrote the page"
run 1 "$peld" check PIPE.RPT
grep -qF "not a regular file" err || fail_now "check of a pipe: $(cat err)"
run 4 "$peld" batch --reports --report OUT.RPT PIPE.RPT
grep -qF "is not a regular file" err || fail_now "batch of a pipe: $(cat err)"

# --- A history that is a pipe, a device, or larger than any history.
cp JAN.RPT.history saved.history
for kind in pipe device large; do
    rm -f JAN.RPT.history
    case $kind in
        pipe) mkfifo JAN.RPT.history; want="not a regular file" ;;
        device) ln -s /dev/zero JAN.RPT.history; want="not a regular file" ;;
        large) head -c $((17 * 1024 * 1024)) /dev/zero > JAN.RPT.history; want="File too large" ;;
    esac
    run 4 "$peld" export JAN.RPT
    grep -qF "peld: JAN.RPT.history cannot be read: $want" err || fail_now "export, history $kind: $(cat err)"
    run 4 "$peld" batch --reports --report OUT.RPT JAN.RPT
    grep -qF "JAN.RPT.history cannot be read: $want" err || fail_now "batch, history $kind: $(cat err)"
done
rm -f JAN.RPT.history
cp saved.history JAN.RPT.history

# --- Outputs of a batch that are named pipes: the report file, read back for
# its history, is refused before any work; a text table is written as it is
# when something reads the pipe, and fails at once (57) when nothing does.
mkfifo PIPE.TXT
run 4 "$peld" batch --report PIPE.RPT A.LOG
grep -qF "the report file PIPE.RPT is not a regular file" err || fail_now "batch --report pipe: $(cat err)"
run 3 "$peld" batch --report OUT.RPT --table PIPE.TXT A.LOG
grep -qF "peld: error 57 DEVICE IN/OUT ERROR: PIPE.TXT" err || fail_now "batch --table pipe: $(cat err)"
[ ! -e OUT.RPT ] || fail_now "a stopped batch wrote its report file"

# --- A named pipe where a station's temp log goes: failure 75, as a link.
mkdir W
mkfifo W/Q3KLM
run 3 "$peld" batch --report OUT.RPT --work-dir W A.LOG
grep -qF "peld: error 75 PATH/FILE ACCESS ERROR: Q3KLM" err || fail_now "batch, pipe in the work folder: $(cat err)"
mkfifo Q3KLM
run 1 "$peld" check A.LOG
grep -qF 'would stop with failure 75 at the temp log of "Q3KLM"' out || fail_now "check, pipe in the folder: $(cat out)"
set +e
printf 'TYPED.RPT\nL\nA.LOG\nN\nN\nN\nN\nN\n' | timeout 20 "$peld" > typed.txt 2> err
got=$?
set -e
[ "$got" != 124 ] || fail_now "typed run, pipe in the folder: still waiting after 20 s"
grep -qa "ERROR NUMBER IS  75" typed.txt || fail_now "typed run, pipe in the folder: no error 75 ($(cat typed.txt))"
rm Q3KLM
# The printer's device path is no input: a device still takes the table.
run 0 env PELD_PRINTER=/dev/null "$peld" batch --report PRINTED.RPT --print A.LOG

# --- A large report file (100 MB, NULs after its last report) is read as a
# stream: export, page and check go through in little memory.
# grep reads the whole of ldd's output: with -q it may stop first, and under
# pipefail ldd's broken pipe would pass for a build without the sanitizers.
if ! ldd "$peld" 2>/dev/null | grep libasan >/dev/null; then
    cp JAN.RPT BIG.RPT
    head -c 100000000 /dev/zero >> BIG.RPT
    (
        ulimit -v 60000
        run 0 "$peld" export BIG.RPT
        run 0 "$peld" page -o BIG.html BIG.RPT
        run 0 "$peld" check BIG.RPT
    )
    rm BIG.RPT BIG.html
fi

# --- A file size limit: the write fails, the command ends with 3, and no
# temporary file is left.
python3 "$src/bench/make_reports.py" . --files 2 --stations 100 --seed 4 > /dev/null
ls -A > before.txt
(
    ulimit -f 1
    run 3 "$peld" page -o LIMIT.html JAN.RPT FEB.RPT
    grep -qF "LIMIT.html cannot be written: File too large" err || fail_now "page past the size limit: $(cat err)"
    set +e; "$peld" export JAN.RPT FEB.RPT > LIMIT.txt 2> err; got=$?; set -e
    [ "$got" = 3 ] || fail_now "export past the size limit: status $got, want 3 ($(cat err))"
)
rm -f LIMIT.txt
ls -A | cmp -s - before.txt || fail_now "files left past the size limit: $(ls -A | diff before.txt - || true)"
echo "all passed"
