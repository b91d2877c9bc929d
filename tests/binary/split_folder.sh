#!/bin/bash
# peld split and its folder: which logs it takes (none twice, in time order,
# compressed ones as their lines), what it says it replaced, and what it
# leaves when it is run twice at once, killed at any call or stopped by a
# failure on the way:
# - logs that hold the same lines are refused with 4 before any file is
#   written; logs that only cover the same time, or are named out of time
#   order, go through;
# - a second split on a folder held by a first (stopped at a step through the
#   fault seam) is refused with 4; splits started together never shrink a file;
# - a kill (SIGKILL through the seam) at every call point leaves each month
#   file old or new, never empty, and the next split removes what it left;
# - a rename that fails on the way says which files were replaced.
set -uo pipefail
. "$(dirname "$0")/../support/binary_test.sh"
faulty="${3:-}"
[ -x "$faulty" ] || { echo "usage: split_folder.sh PELD SOURCE_DIR PELD_FAULTS"; exit 2; }
needs python3 gzip
# The folder as it stands: every name (hidden ones too) with its bytes' digest.
state() { (cd "$1" && ls -A && find . -type f -exec md5sum {} + | sort -k 2); }
# A record: stamp, event, callsign, text, CR LF.
rec() { printf '%s %s %-9s%s\r\n' "$1" "$2" "$3" "$4"; }

# A log of three months and more, rotated in two; what a split of it writes.
python3 "$src/bench/make_log.py" Y.LOG --records 3000 --tick 60 --short-connections --seed 7
total=$(wc -l < Y.LOG)
head -n $((total / 2)) Y.LOG > Y.LOG.1
tail -n +$((total / 2 + 1)) Y.LOG > Y.LOG.0
mkdir whole
expect 0 whole "$peld" split --dir whole Y.LOG
months=$(cd whole && ls)
[ "$(echo "$months" | wc -l)" -ge 3 ] || fail_now "fixture: fewer than three months: $months"
# Y.LOG.1 alone: the old state of the folder for the kills below.
mkdir early
expect 0 early "$peld" split --dir early Y.LOG.1

# --- Which logs: counted once, in time order --------------------------------
cp Y.LOG COPY.LOG
ln Y.LOG HARD.LOG
ln -s Y.LOG SOFT.LOG
gzip -c Y.LOG.1 > Y.LOG.1.gz
# Two boards' logs of the same days: the same times, other lines.
sed 's/\r$/ south\r/' Y.LOG.1 > OTHER.LOG
printf 'not compressed\r\n' > COPY.LOG.gz
first_line() { head -n 1 "$1" | cut -c 1-24; }
# name: status, logs (as words), a part of what it says ("" for none).
while IFS='|' read -r name want logs says; do
    rm -rf out && mkdir out
    expect "$want" "$name" "$peld" split --dir out $logs
    [ -z "$says" ] || grep -qF -- "$says" "$name.err" || fail "$name: not '$says': $(cat "$name.err")"
    if [ "$want" = 4 ]; then
        [ -z "$(ls -A out)" ] || fail "$name: refused, but the folder holds: $(ls -A out)"
        [ ! -s "$name.out" ] || fail "$name: refused, but it printed: $(cat "$name.out")"
    fi
done <<EOF
twice|4|Y.LOG ./Y.LOG|./Y.LOG and Y.LOG hold the same lines, from line 1 of ./Y.LOG and line 1 of Y.LOG
copy|4|Y.LOG.1 COPY.LOG|COPY.LOG and Y.LOG.1 hold the same lines, from line 1 of COPY.LOG and line 1 of Y.LOG.1
grown and its old copy|4|COPY.LOG Y.LOG.0|Y.LOG.0 and COPY.LOG hold the same lines, from line 1 of Y.LOG.0 and line $((total / 2 + 1)) of COPY.LOG
hard link|4|Y.LOG HARD.LOG|counted twice
symbolic link|4|SOFT.LOG Y.LOG|counted twice
compressed copy|4|Y.LOG.1.gz Y.LOG.1|counted twice
not gzip|4|Y.LOG.0 COPY.LOG.gz|COPY.LOG.gz cannot be read
in order|0|Y.LOG.1 Y.LOG.0|
named newest first|0|Y.LOG.0 Y.LOG.1|
older piece compressed|0|Y.LOG.0 Y.LOG.1.gz|
two boards|0|Y.LOG.1 OTHER.LOG|
EOF
for name in "in order" "named newest first" "older piece compressed"; do
    rm -rf out && mkdir out
    "$peld" split --dir out $(case "$name" in "in order") echo Y.LOG.1 Y.LOG.0 ;;
        "named newest first") echo Y.LOG.0 Y.LOG.1 ;; *) echo Y.LOG.0 Y.LOG.1.gz ;; esac) > /dev/null 2>&1
    diff -r out whole > /dev/null || fail "$name: the month files are not those of the whole log"
done
# A .gz cut short, and one that is no gzip, refused naming it.
head -c $(($(wc -c < Y.LOG.1.gz) / 2)) Y.LOG.1.gz > CUT.LOG.gz
for gz in CUT.LOG.gz COPY.LOG.gz; do
    rm -rf out && mkdir out
    expect 4 "gz-$gz" "$peld" split --dir out "$gz"
    grep -q "the log $gz cannot be read: error 57" "gz-$gz.err" || fail "$gz: $(cat "gz-$gz.err")"
    [ -z "$(ls -A out)" ] || fail "$gz: the folder holds $(ls -A out)"
done

# --- The board's own endings, and what lies in the folder ---------------------
# A last line ended by Ctrl-Z is whole: written, with its line end.
{ rec "Mon Dec 20 10:00:00 2026" BBS Q1ABC "connected on port 1 ......"
  printf 'Mon Dec 20 10:05:00 2026 BYE  Q1ABC    disconnected\032'; } > CTRLZ.LOG
rm -rf out && mkdir out
expect 0 ctrl-z "$peld" split --dir out CTRLZ.LOG
grep -q '2 lines' ctrl-z.out || fail "Ctrl-Z: the last line is not written: $(cat ctrl-z.out)"
[ "$(tail -c 14 out/2026-12.LOG)" = "$(printf 'disconnected\r\n')" ] || fail "Ctrl-Z: the last line has no line end"
grep -q 'no line end yet' ctrl-z.err && fail "Ctrl-Z: taken for a line still being written"
# A link named like a month file that points nowhere is not followed.
rm -rf out && mkdir out && ln -s ../NOWHERE.LOG out/2026-12.LOG
expect 4 dangling "$peld" split --dir out CTRLZ.LOG
grep -q 'refused: out/2026-12.LOG is there and it is a symbolic link that points nowhere' dangling.err ||
    fail "dangling link: $(cat dangling.err)"
[ -e NOWHERE.LOG ] && fail "dangling link: followed"
[ -L out/2026-12.LOG ] || fail "dangling link: removed"

# --- Two splits at once ----------------------------------------------------
# The first holds the folder at its first rename; the second is turned away.
rm -rf d && cp -r early d
(PELD_FAULT=rename:1:STOP exec "$faulty" split --dir d Y.LOG > first.out 2> first.err) &
pid=$!
if stopped "$pid"; then
    expect 4 second "$peld" split --dir d Y.LOG.1
    grep -q 'the folder d is being written by another peld split' second.err || fail "second: $(cat second.err)"
    kill -CONT "$pid"
    wait "$pid" || fail "the held split ended with $?: $(cat first.err)"
    diff -r d whole > /dev/null || fail "held split: the folder is not the whole log's months"
else
    fail "the first split did not stop at its first rename"
    kill -KILL "$pid" 2> /dev/null
    wait "$pid" 2> /dev/null
fi
# Started together, freely: each goes through or is refused, and no month
# file is ever shorter than the whole log's.
for i in $(seq 10); do
    rm -rf d && cp -r early d
    "$peld" split --dir d Y.LOG > /dev/null 2> a.err &
    a=$!
    "$peld" split --dir d Y.LOG.1 > /dev/null 2> b.err
    sb=$?
    wait "$a"
    sa=$?
    case "$sa$sb" in 00 | 04 | 40) ;; *) fail "together $i: statuses $sa and $sb: $(cat a.err b.err)" ;; esac
    [ "$sa" = 0 ] && { diff -r d whole > /dev/null || fail "together $i: a month file lost lines"; }
done

# --- A kill at every call point --------------------------------------------
kills=0
per_kind=""
for kind in lock open read write fsync rename; do
    for n in $(seq 1 300); do
        rm -rf d && cp -r early d
        before=$(state d)
        { (PELD_FAULT="$kind:$n:KILL" exec "$faulty" split --dir d Y.LOG > /dev/null 2>&1); } 2> /dev/null
        status=$?
        if [ "$status" != 137 ]; then
            [ "$status" = 0 ] || fail "$kind:$n: a split past the last point ended with $status"
            per_kind="$per_kind $kind:$((n - 1))"
            break
        fi
        kills=$((kills + 1))
        # Each month file the old one or the new one; a new month's may be
        # empty (killed between its name and its bytes), until the next split.
        for f in d/*.LOG; do
            m=$(basename "$f")
            [ -s "$f" ] || [ ! -e "early/$m" ] || fail "$kind:$n: $m, there before, is empty"
            [ ! -s "$f" ] || cmp -s "$f" "whole/$m" || cmp -s "$f" "early/$m" || fail "$kind:$n: $m is neither old nor new"
        done
        expect 0 "after-$kind-$n" "$peld" split --dir d Y.LOG
        [ "$(ls -A d)" = "$months" ] || fail "$kind:$n: the next split left: $(ls -A d | tr '\n' ' ')"
        { [ ! -s "after-$kind-$n.err" ] || grep -q '^peld: removed what killed runs left in d: ' "after-$kind-$n.err"; } ||
            fail "$kind:$n: the next split: $(cat "after-$kind-$n.err")"
        diff -r d whole > /dev/null || fail "$kind:$n: after the next split the folder is not the whole log's months"
    done
done
[ "$kills" -gt 20 ] || fail "only $kills kill points were met:$per_kind"
echo "kills: $kills ($per_kind)"

# --- A failure on the way names what was and was not replaced ---------------
rm -rf d && mkdir d
expect 3 rename-fails env PELD_FAULT=rename:2:EIO "$faulty" split --dir d Y.LOG
m1=$(echo "$months" | sed -n 1p)
m2=$(echo "$months" | sed -n 2p)
rest=$(echo "$months" | sed -n '2,$p' | sed 's|^|d/|' | paste -sd, | sed 's/,/, /g')
grep -q "^peld: cannot write d/$m2: .*; replaced: d/$m1; not replaced: $rest\$" rename-fails.err ||
    fail "rename fails: $(cat rename-fails.err)"
grep -q "nothing was replaced" rename-fails.err && fail "rename fails: says nothing was replaced"
grep -q "^d/$m1: .*(written)\$" rename-fails.out &&
    [ "$(grep -c '(not written)$' rename-fails.out)" = "$(($(echo "$months" | wc -l) - 1))" ] ||
    fail "rename fails: the file lines: $(cat rename-fails.out)"
[ "$(ls -A d)" = "$m1" ] && cmp -s "d/$m1" "whole/$m1" || fail "rename fails: the folder holds $(ls -A d)"
# Before any rename: nothing was replaced, and it says so.
rm -rf d && cp -r early d && before=$(state d)
expect 3 write-fails env PELD_FAULT=write:1:EIO "$faulty" split --dir d Y.LOG
grep -q "^peld: cannot write d/.*; nothing was replaced\$" write-fails.err || fail "write fails: $(cat write-fails.err)"
[ "$(state d)" = "$before" ] || fail "write fails: the folder changed"

# A termination: while the logs are read nothing is replaced and nothing is
# left; at the first rename that one is done, and the rest are not.
# (While reading, over the old months: what it read so far refuses nothing.)
for point in "read:2|nothing was replaced" "rename:1|replaced: d/$m1; not replaced: $rest"; do
    rm -rf d
    case "$point" in read*) cp -r early d ;; *) mkdir d ;; esac
    before=$(state d)
    (PELD_FAULT="${point%%|*}:STOP" exec "$faulty" split --dir d Y.LOG > term.out 2> term.err) &
    pid=$!
    if stopped "$pid"; then
        kill -TERM "$pid"
        kill -CONT "$pid"
    else
        fail "${point%%|*}: the split did not stop"
        kill -KILL "$pid" 2> /dev/null
    fi
    wait "$pid"
    status=$?
    [ "$status" = 143 ] || fail "${point%%|*}: a terminated split ended with $status: $(cat term.err)"
    grep -qxF "peld: ended by signal 15; ${point#*|}" term.err || fail "${point%%|*}: $(cat term.err)"
    case "$point" in
        read*) [ "$(state d)" = "$before" ] || fail "terminated while reading: the folder holds $(ls -A d)" ;;
        *) [ "$(ls -A d)" = "$m1" ] || fail "terminated at the first rename: the folder holds $(ls -A d)" ;;
    esac
done

[ "$failed" = 0 ] && echo ok
exit "$failed"
