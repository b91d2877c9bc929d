#!/bin/bash
# `peld check` as the built program: its statuses (0 a run would go through,
# 1 it would stop or count wrongly, 2 wrong arguments), --help, the erase
# step's files in a folder with extra files, and nothing written by any of it.
set -euo pipefail
. "$(dirname "$0")/../support/binary_test.sh"

# Everything a folder holds: names, kinds, sizes, permissions, modification
# times and contents.
snapshot() { find . -printf '%p %y %s %m %T@\n' | sort && find . -type f -exec md5sum {} + | sort; }

# check <expected status> <args...>: runs `peld check` in the current folder,
# output in $work/out and $work/err; the folder must be as it was.
check() {
    local want="$1" status=0 before after
    shift
    before="$(snapshot)"
    "${program:-$peld}" check "$@" > "$work/out" 2> "$work/err" || status=$?
    after="$(snapshot)"
    [ "$status" = "$want" ] || fail "peld check $*: status $status, not $want ($(cat "$work/err"))"
    [ "$before" = "$after" ] || { diff <(echo "$before") <(echo "$after") >&2; fail "peld check $* changed the folder"; }
}
has() { grep -qF -- "$2" "$work/$1" || { cat "$work/$1" >&2; fail "no '$2' in $1"; }; }
empty() { [ ! -s "$work/$1" ] || { cat "$work/$1" >&2; fail "$1 is not empty"; }; }

mkdir "$work/run" && cd "$work/run"

# Help and wrong arguments.
for help in --help -h; do
    check 0 "$help"
    has out "usage: peld check"
    empty err
done
check 2 -x SAMPLE.LOG
has err "peld: unknown argument '-x'"
has err "usage: peld check"
empty out
check 0 SAMPLE.LOG --help  # asked for among FILEs too
has out "usage: peld check"
check 2
has err "usage: peld check"

# A clean log in a folder that holds only the log: status 0.
cp "$src/samples/SAMPLE.LOG" .
check 0 SAMPLE.LOG
has out "SAMPLE.LOG: log"
has out "  line ends: 108 CR LF"
has out "  records: 108 (limit 100000 for the logs of one pass together)"
has out "  time stamps: Mon Dec 20 09:58:03 2026 to "
has out "would delete no file besides the temp logs of the run"
has out "result: a run would go through"
empty err

# A folder with extra files: the erase step's files are listed, the log named
# here without an extension and the program itself are kept; files that are
# not a station's temp log do not stop a run.
cp SAMPLE.LOG MYLOG
printf 'notes\r\n' > NOTES
printf 'old\r\n' > Q9OLD
mkdir SUBDIR
ln -s SAMPLE.LOG LINK
cp "$peld" ./peld
program=./peld check 0 MYLOG
has out "erase step in $work/run would delete 2 files besides the temp logs of the run: "
has out '"NOTES"'
has out '"Q9OLD"'
has out '"MYLOG" (named here)'
has out '"peld" (this program)'
grep -q '"LINK"\|"SUBDIR"' "$work/out" && fail "a link or a folder listed for the erase step"

# A file where a station's temp log goes: its old lines would be counted again.
printf 'old temp log\r\n' > Q1ABC
check 1 SAMPLE.LOG
has out 'would count wrongly: a file named "Q1ABC" is here already'
rm Q1ABC

# An LF-only log: one record, the hint and the conversion command; the
# converted log goes through.
tr -d '\r' < SAMPLE.LOG > UNIX.LOG
check 1 UNIX.LOG
has out "  line ends: 108 LF alone"
has out "  records: 1 (limit"
has out "would count wrongly: its lines end in LF alone"
has out "    a run reads the whole file as one single record"
has out "convert it first: sed 's/\$/\\r/' UNIX.LOG > NEW"
has out "converted, it reads as 108 records of 7 stations"
has out "result: a run would count wrongly (1 finding)"
sed 's/$/\r/' UNIX.LOG > CONVERTED.LOG
cmp CONVERTED.LOG SAMPLE.LOG || fail "the conversion command does not give the log back"
check 0 CONVERTED.LOG
rm UNIX.LOG CONVERTED.LOG

# Over the limits: 100001 records over two logs, 101 stations.
python3 - <<'EOF'
line = "Mon Dec 20 10:00:09 2026 MSGI Q1ABC-1  : 1201  TN ALL\r\n"
with open("BIG1.LOG", "w", newline="") as f: f.write(line * 60000)
with open("BIG2.LOG", "w", newline="") as f: f.write(line * 40001)
with open("MANY.LOG", "w", newline="") as f:
    for n in range(101):
        f.write("Mon Dec 20 10:00:09 2026 BBS K%04d     connected on port 1\r\n" % n)
EOF
check 1 BIG1.LOG BIG2.LOG
has out "logs together: 2 files, 100001 records (limit 100000)"
has out "would stop with the time-out at record 100001 (in BIG2.LOG)"
check 1 MANY.LOG
has out "  stations: 101 (limit 100)"
has out 'would stop with failure 9 at station 101, "K0100" (in MANY.LOG)'
rm BIG1.LOG BIG2.LOG MANY.LOG

# A missing file: said on both outputs, and a run would stop.
check 1 SAMPLE.LOG NOPE.LOG
has out "NOPE.LOG: cannot be read"
has out "would stop with failure 53: it cannot be read"
has err 'peld: cannot read "NOPE.LOG" (failure 53)'
# A pipe could be read only once: not checked, and said so.
check 1 <(cat SAMPLE.LOG)
has out "would stop the check: it is not a regular file (a pipe or a device), which can be read only once"
has err "is not a regular file"
# A name beginning with - after --.
cp SAMPLE.LOG ./-x.LOG
check 0 -- -x.LOG
has out "-x.LOG: log"
rm ./-x.LOG

# A report file.
printf '"START"\r\n"Q1ABC",3,0,1,25,2,0,4,12,1,0\r\n"END",3,0,1,25,2,0,4,12,1,0\r\n' > NOV.RPT
check 0 NOV.RPT
has out "NOV.RPT: report file"
has out "  records: 2 (limit 10000 for the report files of one cycle together)"

# What batch refuses counts wrongly here too: one log given twice, a report
# file under two names or beside its copy; and a sum a cycle cannot hold
# stops a run (6).
check 1 SAMPLE.LOG SAMPLE.LOG
has out "would count wrongly: SAMPLE.LOG is counted twice: given as input, and given as input again"
has out "    peld batch refuses it (status 4) unless --allow-twice"
check 1 NOV.RPT ./NOV.RPT
has out "would count wrongly: NOV.RPT is counted twice: given as input, and as ./NOV.RPT given as input"
cp NOV.RPT COPY.RPT
check 1 NOV.RPT COPY.RPT
has out "would count wrongly: NOV.RPT is counted twice: given as input, and as COPY.RPT given as input"
printf '"START"\r\n"Q1ABC",3E38,0,1,25,2,0,4,12,1,0\r\n"END",3E38,0,1,25,2,0,4,12,1,0\r\n' > HUGE.RPT
check 1 HUGE.RPT NOV.RPT HUGE.RPT
has out "would stop with failure 6 at record 1 of it"
has out "result: a run would stop (1 finding) and count wrongly (1 finding)"
rm NOV.RPT COPY.RPT HUGE.RPT
echo ok
