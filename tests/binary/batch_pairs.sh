#!/bin/bash
# A report file and its history as one unit, on real processes:
# - pairs of batches on one report file: while one holds the name (held at a
#   step by the fault seam's STOP point), the other is refused with 4, and the
#   report file and history left agree; then pairs started together, freely;
# - a kill (SIGKILL through the seam) at every call point of a batch leaves
#   the old pair or the new pair, and the next batch runs and removes what the
#   killed one left;
# - a text table that fails after the report file leaves the old report file.
# The figures are printed at the end.
set -uo pipefail
# The same program with the failing system calls (tests/support/fault_env.h),
# armed from PELD_FAULT: every run below that names a fault point runs it.
faulty="${3:-}"
[ -x "$faulty" ] || { echo "usage: batch_pairs.sh PELD SOURCE_DIR PELD_FAULTS"; exit 2; }
# On tmpfs where there is one: the syncs of a few hundred runs cost nothing there.
WORK_IN=/dev/shm
. "$(dirname "$0")/../support/binary_test.sh"
{
    line 00 "BBS" "Q1ABC-1" "connected on port 1 ......"
    line 01 "MSGI" "Q1ABC-1" ": 1201  TN Q2XY"
    line 05 "BYE" "Q1ABC-1" "disconnected ..........."
} > A.LOG
{
    line 40 "BBS" "Q3KLM" "connected on port 1 ......"
    line 41 "MSGI" "Q3KLM" ": 1205  B$ ALL"
    line 59 "BYE" "Q3KLM" "disconnected ..........."
} > B.LOG
mkdir d
cp A.LOG B.LOG d/

# agree: prints "new" or "previous" when the history describes the report file
# by its newer or its previous generation, and which log it was made of (read
# from the history's layout of one member a line, as peld.1 shows it).
agree() {
    local sha
    sha=$(sha256sum "$1" | cut -d' ' -f1)
    awk -v sha="$sha" '
        /^  "report": /    { new = $0; sub(/.*"sha256":"/, "", new); sub(/".*/, "", new) }
        /^    "report": /  { old = $0; sub(/.*"sha256":"/, "", old); sub(/".*/, "", old) }
        /^    \{"kind"/     { if (newlog == "") { newlog = $0; sub(/.*"name":"/, "", newlog); sub(/".*/, "", newlog) } }
        /^      \{"kind"/   { if (oldlog == "") { oldlog = $0; sub(/.*"name":"/, "", oldlog); sub(/".*/, "", oldlog) } }
        END {
            if (new == sha) print "new", newlog
            else if (old == sha) print "previous", oldlog
            else print "none"
        }' "$1.history"
}

# The folder holds nothing but the logs, the report file and its history.
clean() {
    local left
    left=$(cd d && ls -A | sort | tr '\n' ' ')
    [ "$left" = "A.LOG B.LOG OUT.RPT OUT.RPT.history " ] || fail "$1: the folder holds $left"
}


(cd d && "$peld" batch --report OUT.RPT A.LOG) || fail "first batch"
cur=A other=B
sha_of() { sha256sum "d/OUT.RPT" | cut -d' ' -f1; }
declare -A sha
sha[A]=$(sha_of)
(cd d && "$peld" batch --report OUT.RPT B.LOG) || fail "second batch"
sha[B]=$(sha_of)
cur=B other=A
[ "${sha[A]}" != "${sha[B]}" ] || fail "the two logs give the same report file"

# --- Pairs, the first held at a step while the second tries.
# (The first open is the name lock's own file, before the name is held; the
# checks read the log before it without a channel.)
points=(open:2 open:4 open:7 write:1 write:2 write:3 fsync:1 fsync:2 rename:1 rename:2)
held_pairs=0 refused=0
for i in $(seq ${PAIRS:-100}); do
    point=${points[$(( (i - 1) % ${#points[@]} ))]}
    (cd d && PELD_FAULT="$point:STOP" exec "$faulty" batch --report OUT.RPT "$other.LOG" 2> ../first.err) &
    pid=$!
    if ! stopped "$pid"; then
        fail "pair $i: the first batch did not stop at $point"
        kill -KILL "$pid" 2> /dev/null
        wait "$pid" 2> /dev/null
        continue
    fi
    (cd d && "$peld" batch --report OUT.RPT "$cur.LOG" 2> ../second.err)
    second=$?
    kill -CONT "$pid"
    wait "$pid"
    first=$?
    [ "$first" = 0 ] || fail "pair $i ($point): the held batch ended with $first: $(cat first.err)"
    [ "$second" = 4 ] || fail "pair $i ($point): the second batch ended with $second, not 4"
    grep -q "is being written by another peld batch" second.err || fail "pair $i: refusal: $(cat second.err)"
    [ "$second" = 4 ] && refused=$((refused + 1))
    [ "$(agree d/OUT.RPT)" = "new $other.LOG" ] || fail "pair $i ($point): $(agree d/OUT.RPT)"
    [ "$(sha_of)" = "${sha[$other]}" ] || fail "pair $i: the report file is not the held batch's"
    clean "pair $i"
    held_pairs=$((held_pairs + 1))
    t=$cur; cur=$other; other=$t
done

# --- Pairs started together: each ends with 0 or 4, never both 4, and the pair
# left in place agrees whichever won.
free_pairs=0 free_refused=0
for i in $(seq ${PAIRS:-100}); do
    (cd d && exec "$peld" batch --report OUT.RPT A.LOG 2> /dev/null) &
    p1=$!
    (cd d && exec "$peld" batch --report OUT.RPT B.LOG 2> /dev/null) &
    p2=$!
    wait "$p1"; s1=$?
    wait "$p2"; s2=$?
    case "$s1 $s2" in
        "0 0") ;;
        "0 4" | "4 0") free_refused=$((free_refused + 1)) ;;
        *) fail "free pair $i ended with $s1 and $s2" ;;
    esac
    [ "$(agree d/OUT.RPT | cut -d' ' -f1)" = new ] || fail "free pair $i: $(agree d/OUT.RPT)"
    clean "free pair $i"
    free_pairs=$((free_pairs + 1))
done
[ "$(sha_of)" = "${sha[A]}" ] && cur=A other=B || { cur=B; other=A; }

# --- A kill at every call point: the nth call of each kind, until a run goes
# through without reaching it.
kills=0 old_pairs=0 new_pairs=0 cleaned=0 per_kind=""
for kind in lock open read write fsync rename fallocate ftruncate; do
    for n in $(seq 1 200); do
        [ "$n" -gt 1 ] || per_kind="$per_kind $kind"
        (cd d && PELD_FAULT="$kind:$n:KILL" exec "$faulty" batch --report OUT.RPT "$other.LOG" 2> /dev/null)
        status=$?
        if [ "$status" != 137 ]; then
            [ "$status" = 0 ] || fail "$kind:$n: a run past the last point ended with $status"
            per_kind="$per_kind $((n - 1))"
            t=$cur; cur=$other; other=$t
            break
        fi
        kills=$((kills + 1))
        got=$(agree d/OUT.RPT)
        case "$got" in
            "new $cur.LOG" | "previous $cur.LOG") old_pairs=$((old_pairs + 1)) ;;
            "new $other.LOG") new_pairs=$((new_pairs + 1)) ;;
            *) fail "$kind:$n: after the kill the pair is '$got'" ;;
        esac
        case "$(sha_of)" in
            "${sha[$cur]}" | "${sha[$other]}") ;;
            *) fail "$kind:$n: the report file is neither the old nor the new one" ;;
        esac
        [ "$(sha_of)" = "${sha[$other]}" ] && { t=$cur; cur=$other; other=$t; }
        # The next batch goes through and takes away what the killed one left.
        (cd d && "$peld" batch --report OUT.RPT "$other.LOG" 2> ../next.err)
        status=$?
        [ "$status" = 0 ] || fail "$kind:$n: the next batch ended with $status: $(cat next.err)"
        grep -q "removed what killed runs left in \." next.err && cleaned=$((cleaned + 1))
        [ "$(agree d/OUT.RPT)" = "new $other.LOG" ] || fail "$kind:$n: after the next batch: $(agree d/OUT.RPT)"
        clean "$kind:$n"
        t=$cur; cur=$other; other=$t
    done
done
[ "$kills" -ge 10 ] || fail "only $kills kill points were reached"

# --- The same with a report file that has a second name, overwritten in
# place: a kill before the copy leaves the old pair, after it the new pair;
# a kill in the middle of the copy cannot be undone (it is counted), and the
# next batch still goes through.
ln d/OUT.RPT SHOWN.RPT
in_place_kills=0 in_place_old=0 in_place_new=0 in_place_cut=0 in_place_kinds=""
for kind in open write fsync rename fallocate ftruncate; do
    for n in $(seq 1 200); do
        [ "$n" -gt 1 ] || in_place_kinds="$in_place_kinds $kind"
        (cd d && PELD_FAULT="$kind:$n:KILL" exec "$faulty" batch --report OUT.RPT "$other.LOG" 2> /dev/null)
        status=$?
        if [ "$status" != 137 ]; then
            [ "$status" = 0 ] || fail "in place $kind:$n: a run past the last point ended with $status"
            in_place_kinds="$in_place_kinds $((n - 1))"
            t=$cur; cur=$other; other=$t
            break
        fi
        in_place_kills=$((in_place_kills + 1))
        case "$(sha_of)" in
            "${sha[$cur]}") in_place_old=$((in_place_old + 1)) ;;
            "${sha[$other]}") in_place_new=$((in_place_new + 1)); t=$cur; cur=$other; other=$t ;;
            *) in_place_cut=$((in_place_cut + 1)) ;;
        esac
        case "$(agree d/OUT.RPT | cut -d' ' -f1)" in
            new | previous) ;;
            *) [ "$(sha_of)" = "${sha[$cur]}" ] && fail "in place $kind:$n: the history does not describe the report file" ;;
        esac
        (cd d && "$peld" batch --report OUT.RPT "$other.LOG" 2> ../next.err)
        status=$?
        [ "$status" = 0 ] || fail "in place $kind:$n: the next batch ended with $status: $(cat next.err)"
        [ "$(agree d/OUT.RPT)" = "new $other.LOG" ] || fail "in place $kind:$n: after the next batch: $(agree d/OUT.RPT)"
        cmp -s d/OUT.RPT SHOWN.RPT || fail "in place $kind:$n: the second name lost the file"
        clean "in place $kind:$n"
        t=$cur; cur=$other; other=$t
    done
done
rm SHOWN.RPT

# --- peld check lists a leftover; the next batch says it removed it.
: > d/.OUT.RPT.peld-AbC123
(cd d && "$peld" check A.LOG > ../check.out)
grep -q "leftovers of killed runs in . (the next batch there removes them): .OUT.RPT.peld-AbC123" check.out ||
    fail "check does not list the leftover: $(cat check.out)"
(cd d && "$peld" batch --report OUT.RPT A.LOG 2> ../next.err) || fail "batch after check"
grep -q "removed what killed runs left in .: .OUT.RPT.peld-AbC123$" next.err || fail "no removal said: $(cat next.err)"
clean "after check"

# --- A text table that cannot be put in place stops the run before the report
# file: the old report file and its history stay.
before=$(sha_of)
(cd d && PELD_FAULT=rename:1:EIO "$faulty" batch --report OUT.RPT --table T.TXT B.LOG 2> ../table.err)
status=$?
[ "$status" = 3 ] || fail "failed table: status $status"
[ "$(sha_of)" = "$before" ] || fail "failed table: the report file was replaced"
[ "$(agree d/OUT.RPT | cut -d' ' -f1)" = new ] || fail "failed table: the history does not describe the report file"
clean "failed table"

# --- A log that cannot be read stops the run: the one line gives the
# failure's words and the system's.
(cd d && PELD_FAULT=read:1:EIO "$faulty" batch --report OUT.RPT B.LOG 2> ../read.err)
[ $? = 3 ] || fail "log read failing: not 3"
grep -q "^peld: error 57 DEVICE IN/OUT ERROR: B.LOG (Input/output error)" read.err || fail "log read failing: $(cat read.err)"
[ "$(sha_of)" = "$before" ] || fail "log read failing: the report file changed"

# --- The history cannot be written, or the report file not renamed: the
# message says which pair is in place.
(cd d && PELD_FAULT=rename:1:EIO "$faulty" batch --report OUT.RPT B.LOG 2> ../pair.err)
[ $? = 3 ] || fail "history rename refused: not 3"
grep -q "cannot write the history OUT.RPT.history: .*; the old report file OUT.RPT and its history are unchanged" pair.err ||
    fail "history rename refused: $(cat pair.err)"
[ "$(sha_of)" = "$before" ] || fail "history rename refused: the report file changed"
(cd d && PELD_FAULT=rename:2:EIO "$faulty" batch --report OUT.RPT B.LOG 2> ../pair.err)
[ $? = 3 ] || fail "report rename refused: not 3"
grep -q "cannot put the new report file OUT.RPT in place: .*; the old one is still there, and its history OUT.RPT.history still describes it" pair.err ||
    fail "report rename refused: $(cat pair.err)"
[ "$(sha_of)" = "$before" ] || fail "report rename refused: the report file changed"
[ "$(agree d/OUT.RPT | cut -d' ' -f1)" = previous ] || fail "report rename refused: $(agree d/OUT.RPT)"
clean "refused renames"

# --- A report file with a second name is overwritten in place, and only when
# its room can be reserved: refused there, both names keep the old bytes.
ln d/OUT.RPT SHOWN.RPT
before=$(sha_of)
(cd d && PELD_FAULT=fallocate:1:ENOSPC "$faulty" batch --report OUT.RPT B.LOG 2> ../link.err)
[ $? = 3 ] || fail "in place, no room: not 3: $(cat link.err)"
[ "$(sha_of)" = "$before" ] && cmp -s d/OUT.RPT SHOWN.RPT || fail "in place, no room: the old file was touched"
[ "$(agree d/OUT.RPT | cut -d' ' -f1)" = previous ] || fail "in place, no room: $(agree d/OUT.RPT)"
(cd d && "$peld" batch --report OUT.RPT B.LOG 2> ../link.err) || fail "in place: $(cat link.err)"
[ "$(sha_of)" = "${sha[B]}" ] && cmp -s d/OUT.RPT SHOWN.RPT || fail "in place: the second name does not see the new bytes"
[ "$(stat -c %h SHOWN.RPT)" = 2 ] || fail "in place: the link was broken"
rm SHOWN.RPT
clean "in place"

# --- A signal that comes while the pair goes in place waits for it; the
# message says the new pair is there.
(cd d && PELD_FAULT=rename:2:STOP exec "$faulty" batch --report OUT.RPT A.LOG 2> ../signal.err) &
pid=$!
if stopped "$pid"; then
    kill -TERM "$pid"
    kill -CONT "$pid"
fi
wait "$pid"
status=$?
[ "$status" = 0 ] || fail "signal while in place: status $status: $(cat signal.err)"
grep -q "signal 15 came after every file was written" signal.err || fail "signal while in place: $(cat signal.err)"
[ "$(agree d/OUT.RPT)" = "new A.LOG" ] || fail "signal while in place: $(agree d/OUT.RPT)"
clean "signal"

# --- The program itself holds no fault seam: PELD_FAULT changes nothing there.
(cd d && PELD_FAULT=rename:1:EIO "$peld" batch --report OUT.RPT A.LOG 2> ../plain.err) ||
    fail "the shipped program read PELD_FAULT: $(cat plain.err)"
[ "$(agree d/OUT.RPT)" = "new A.LOG" ] || fail "the shipped program with PELD_FAULT: $(agree d/OUT.RPT)"
clean "no seam"

# --- The longest names: the temporary names are cut to fit the name limit, so
# a 244-byte report name gets its history and a 250-byte page is written.
long=$(printf 'R%.0s' $(seq 244))
(cd d && "$peld" batch --report "$long" A.LOG 2> ../long.err) || fail "244-byte report name: $(cat long.err)"
[ -s "d/$long.history" ] || fail "244-byte report name: no history"
page=$(printf 'P%.0s' $(seq 250))
(cd d && "$peld" page -o "$page" OUT.RPT 2> ../long.err) || fail "250-byte page name: $(cat long.err)"
[ -s "d/$page" ] || fail "250-byte page name: no page"
rm -f "d/$long" "d/$long.history" "d/$page"
clean "longest names"

echo "pairs held at a step: $held_pairs, second refused with 4: $refused, all agreeing"
echo "pairs started together: $free_pairs, one refused with 4: $free_refused, all agreeing"
echo "kill points by kind:$per_kind"
echo "kill points overwriting in place by kind:$in_place_kinds; old pair left: $in_place_old, new pair: $in_place_new, cut in the copy: $in_place_cut"
echo "kill points: $kills (old pair left: $old_pairs, new pair: $new_pairs), leftovers removed by the next batch: $cleaned"
exit $failed
