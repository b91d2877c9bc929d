#!/bin/bash
# peld batch against the same answers piped to the interactive program: every
# file byte for byte; the exit statuses with their messages; the old report
# file kept after a stop or a refusal; work folders, their lock and the erase
# step kept inside them.
set -uo pipefail
. "$(dirname "$0")/../support/binary_test.sh"
# Two small logs of three stations, one with a connection over the hour.
{
    line 00 "BBS" "Q1ABC-1" "connected on port 1 ......"
    line 01 "MSGI" "Q1ABC-1" ": 1201  TN Q2XY"
    line 05 "BYE" "Q1ABC-1" "disconnected ..........."
    line 06 "MSGF" "Q2XY" "   1204 forwarded to Q9ZZZ"
    line 07 "BBS" "q2xy" "connected on port 2 ......"
    line 09 "MSGK" "q2xy" ": 1201  PY killed by owner"
    line 30 "BYE" "q2xy" "disconnected ..........."
} > A.LOG
{
    line 40 "BBS" "Q3KLM" "connected on port 1 ......"
    line 41 "MSGI" "Q3KLM" ": 1205  B$ ALL"
    line 59 "BYE" "Q3KLM" "disconnected ..........."
    line 59 "Rest" "" "system restarted ........."
} > B.LOG
cp "$src/samples/SAMPLE.LOG" SAMPLE.LOG

# run_case NAME "PIPED ANSWERS" BATCH-ARGS...: the interactive program in one
# folder and the batch in another, each with the inputs copied in; every file
# they leave must be the same, byte for byte (temp logs erased in both).
run_case() {
    local name="$1" answers="$2"
    shift 2
    mkdir -p "$name/piped" "$name/batch"
    cp ./*.LOG ./*.RPT "$name/piped/" 2>/dev/null
    cp ./*.LOG ./*.RPT "$name/batch/" 2>/dev/null
    (cd "$name/piped" && printf "$answers" | TERM=dumb "$peld" > ../transcript.txt 2>/dev/null)
    (cd "$name/batch" && "$peld" batch "$@" > ../stdout.txt 2> ../stderr.txt)
    local status=$?
    [ "$status" = 0 ] || fail "$name: batch ended with $status: $(cat "$name/stderr.txt")"
    [ -s "$name/stdout.txt" ] && fail "$name: batch wrote to standard output"
    rm -f "$name/batch/"*.history
    local a b
    a=$(cd "$name/piped" && ls -A | sort | tr '\n' ' ')
    b=$(cd "$name/batch" && ls -A | sort | tr '\n' ' ')
    [ "$a" = "$b" ] || fail "$name: files differ: piped [$a] batch [$b]"
    for f in $(cd "$name/piped" && ls -A); do
        cmp -s "$name/piped/$f" "$name/batch/$f" || fail "$name: $f differs"
    done
}

printf '"START"\r\n"Q1ABC",3,0,1,25,2,0,4,12,1,0\r\n"Q2XY 1",1,2,0,50,0,1,0,0,0,0\r\n"END",4,2,2,15,2,1,4,12,1,0\r\n' > JAN.RPT
printf '"START"\r\n"Q2XY 1",2,0,0,40,1,0,0,3,0,0\r\n"Q5NEW",1,0,2,5,0,0,1,0,0,1\r\n"END",3,0,2,45,1,0,1,3,0,1\r\n' > FEB.RPT

run_case one-log 'OUT.RPT\nL\nA.LOG\nN\nF\nT.TXT\nN\nY\n' --report OUT.RPT --table T.TXT A.LOG
run_case two-logs 'OUT.RPT\nL\nA.LOG\nY\nB.LOG\nN\nF\nT.TXT\nN\nY\n' --report OUT.RPT --table T.TXT A.LOG B.LOG
run_case sample 'OUT.RPT\nL\nSAMPLE.LOG\nN\nN\nN\nY\n' --report OUT.RPT SAMPLE.LOG
run_case merge 'YEAR.RPT\nR\nJAN.RPT\nY\nFEB.RPT\nN\nF\nT.TXT\nN\nN\n' --reports --report YEAR.RPT --table T.TXT JAN.RPT FEB.RPT
# The printed table: each side prints to a file of its own, outside its folder.
: > piped.prn
: > batch.prn
PELD_PRINTER="$work/piped.prn" run_case print-piped 'OUT.RPT\nL\nA.LOG\nN\nB\nT.TXT\nN\nY\n' \
    --report OUT.RPT --table T.TXT A.LOG
(cd print-piped/batch && rm -f OUT.RPT* T.TXT && PELD_PRINTER="$work/batch.prn" "$peld" batch --report OUT.RPT \
    --table T.TXT --print A.LOG 2> ../stderr.txt) || fail "print: $(cat print-piped/stderr.txt)"
[ -s piped.prn ] && cmp -s piped.prn batch.prn || fail "print: the printed tables differ"
cmp -s print-piped/piped/T.TXT print-piped/batch/T.TXT || fail "print: the text tables differ"

# --- Exit statuses -------------------------------------------------------
# status CASE WANT [ARGS...]: the batch in a fresh folder with the logs, its
# standard error in CASE.err.
status() {
    local name="$1" want="$2"
    shift 2
    mkdir -p "st-$name" && cp ./*.LOG ./*.RPT "st-$name/"
    (cd "st-$name" && "$peld" batch "$@" > out.txt 2> err.txt)
    local got=$?
    [ "$got" = "$want" ] || fail "$name: status $got, not $want: $(cat "st-$name/err.txt")"
}
# 2: a wrong command line names the argument.
status usage 2 --report OUT.RPT --bogus A.LOG
grep -q "unknown argument '--bogus'" st-usage/err.txt || fail "usage: argument not named"
status no-report 2 A.LOG
status help 0 --help
grep -q '^usage: peld batch' st-help/out.txt || fail "help: not on standard output"
# 4: refused before any work, nothing written.
status missing-input 4 --report OUT.RPT NONE.LOG
grep -q 'NONE.LOG' st-missing-input/err.txt || fail "missing-input: the file is not named"
status report-is-input 4 --report A.LOG A.LOG
grep -q 'A.LOG' st-report-is-input/err.txt || fail "report-is-input: not named"
cmp -s A.LOG st-report-is-input/A.LOG || fail "report-is-input: the log was changed"
status no-folder 4 --report NODIR/OUT.RPT A.LOG
grep -q 'NODIR' st-no-folder/err.txt || fail "no-folder: not named"
# A pipe could be read only once: it is refused before the run reads it.
(cd st-usage && "$peld" batch --report OUT.RPT <(cat A.LOG) > out.txt 2> err.txt)
got=$?
[ "$got" = 4 ] || fail "pipe: status $got, not 4"
grep -q 'is not a regular file' st-usage/err.txt || fail "pipe: $(cat st-usage/err.txt)"
# A history name that is taken by a folder: refused before the report file
# could be replaced without its history.
mkdir -p st-history/OUT.RPT.history && cp A.LOG st-history/ && printf 'old' > st-history/OUT.RPT
(cd st-history && "$peld" batch --report OUT.RPT A.LOG > out.txt 2> err.txt)
got=$?
[ "$got" = 4 ] || fail "history name: status $got, not 4"
grep -q 'OUT.RPT.history' st-history/err.txt || fail "history name: $(cat st-history/err.txt)"
[ "$(cat st-history/OUT.RPT)" = old ] || fail "history name: the report file was replaced"
for c in missing-input report-is-input no-folder; do
    [ -z "$(cd "st-$c" && ls -A | grep -v -e '\.LOG$' -e '\.RPT$' -e '^out.txt$' -e '^err.txt$')" ] ||
        fail "$c: a refused run left files: $(cd "st-$c" && ls -A)"
done
# 3: an error stop, one line, the old report file kept.
python3 - <<'PY'
with open("MANY.LOG", "wb") as f:
    for i in range(101):
        f.write(("Mon Dec 20 10:00:00 2026 BBS S%04d    connected on port 1 ......\r\n" % i).encode())
PY
mkdir st-stations && cp MANY.LOG st-stations/ && printf 'old' > st-stations/OUT.RPT
(cd st-stations && "$peld" batch --report OUT.RPT MANY.LOG > out.txt 2> err.txt)
got=$?
[ "$got" = 3 ] || fail "stations: status $got, not 3"
[ "$(wc -l < st-stations/err.txt)" = 1 ] || fail "stations: not one line: $(cat st-stations/err.txt)"
grep -q '^peld: error 9 TOO MANY STATIONS' st-stations/err.txt || fail "stations: $(cat st-stations/err.txt)"
[ "$(cat st-stations/OUT.RPT)" = old ] || fail "stations: the old report file was changed"
[ -z "$(cd st-stations && ls -A | grep '^\.peld-')" ] || fail "stations: the work folder was left"
# A limit stop: the record past 100000 stops the pass.
python3 - <<'PY'
with open("BIG.LOG", "wb") as f:
    f.write(b"Mon Dec 20 10:00:00 2026 MSGF Q1ABC   1204 forwarded to Q9ZZZ ..\r\n" * 100001)
PY
mkdir st-limit && mv BIG.LOG st-limit/
(cd st-limit && "$peld" batch --report OUT.RPT BIG.LOG > out.txt 2> err.txt)
got=$?
[ "$got" = 3 ] || fail "limit: status $got, not 3"
grep -qx 'peld: stop \*\*\*\*\*\*\* TIME OUT \*\*\*\*\*\*\*\*: BIG.LOG' st-limit/err.txt || fail "limit: $(cat st-limit/err.txt)"
[ -e st-limit/OUT.RPT ] && fail "limit: a report file was written"
# Any signal that would end the program ends a batch by its own way out: the
# private work folder goes, the old report file stays.
printf 'old' > st-limit/OUT.RPT
(cd st-limit && exec "$peld" batch --report OUT.RPT BIG.LOG > out.txt 2> err.txt) &
pid=$!
for _ in $(seq 100); do ls -A st-limit | grep '^\.peld-' >/dev/null && break; sleep 0.02; done
kill -USR1 "$pid"
wait "$pid"
got=$?
[ "$got" = $((128 + 10)) ] || fail "signal: status $got, not 138"
[ -z "$(ls -A st-limit | grep '^\.peld-')" ] || fail "signal: the work folder was left"
[ "$(cat st-limit/OUT.RPT)" = old ] || fail "signal: the old report file was changed"
rm -f st-limit/BIG.LOG
# A printer that cannot be started: 68, with the file written before it kept.
mkdir st-printer && cp A.LOG st-printer/
(cd st-printer && PELD_PRINTER="$work/no/such/printer" "$peld" batch --report OUT.RPT --print A.LOG > out.txt 2> err.txt)
got=$?
[ "$got" = 3 ] || fail "printer: status $got, not 3"
grep -qx 'peld: error 68 DEVICE UNAVAILABLE: LPT1' st-printer/err.txt || fail "printer: $(cat st-printer/err.txt)"
[ -e st-printer/OUT.RPT ] && fail "printer: a report file was written after the stop"
# A printer that is not ready: the output choice is never asked again.
mkdir st-notready && cp A.LOG st-notready/
(cd st-notready && PELD_PRINTER='|echo "lp: Error - No default destination" >&2; exit 1' \
    "$peld" batch --report OUT.RPT --print A.LOG > out.txt 2> err.txt)
got=$?
[ "$got" = 3 ] || fail "notready: status $got, not 3"
grep -q '^peld: error 24 LPT1: OUT OF PAPER OR NOT TURNED ON: lp: Error - No default destination' st-notready/err.txt ||
    fail "notready: $(cat st-notready/err.txt)"

# --- Work folders ----------------------------------------------------------
# The private folder: nothing is left in the starting folder but the outputs;
# the files there without an extension are the operator's and stay.
mkdir wf && cp A.LOG wf/ && printf 'mine' > wf/NOTES
(cd wf && "$peld" batch --report OUT.RPT A.LOG 2> err.txt) || fail "wf: $(cat wf/err.txt)"
[ "$(cd wf && ls -A | sort | tr '\n' ' ')" = "A.LOG NOTES OUT.RPT OUT.RPT.history err.txt " ] &&
    : || fail "wf: the folder holds $(cd wf && ls -A | tr '\n' ' ')"
[ "$(cat wf/NOTES)" = mine ] || fail "wf: the operator's file was changed"
# --keep-temp keeps the private folder and names it.
(cd wf && rm OUT.RPT* && "$peld" batch --keep-temp --report OUT.RPT A.LOG 2> err.txt) || fail "keep: $(cat wf/err.txt)"
kept=$(sed -n 's/^peld: temp logs kept in //p' wf/err.txt)
[ -n "$kept" ] && [ -f "wf/$kept/Q1ABC" ] || [ -f "$kept/Q1ABC" ] || fail "keep: no temp logs in [$kept]: $(cat wf/err.txt)"
# --work-dir: operator names from the starting folder, temp logs in the work
# folder, erased there at the end.
mkdir wd && cp A.LOG wd/ && printf 'mine' > wd/NOTES
(cd wd && "$peld" batch --work-dir ../temps --report OUT.RPT A.LOG 2> err.txt) || fail "work-dir: $(cat wd/err.txt)"
[ -f wd/OUT.RPT ] || fail "work-dir: the report file is not in the starting folder"
[ -z "$(ls -A temps | grep -v '^\.peld\.lock$')" ] || fail "work-dir: temp logs left: $(ls -A temps)"
[ "$(cat wd/NOTES)" = mine ] || fail "work-dir: the operator's file was touched"
cmp -s wd/OUT.RPT one-log/batch/OUT.RPT || fail "work-dir: the report file differs"
# The typed program with --work-dir: the names typed are taken from the
# starting folder, the temp logs and the erase step stay in the work folder.
mkdir typed && cp A.LOG typed/ && printf 'mine' > typed/NOTES
(cd typed && printf 'OUT.RPT\nL\nA.LOG\nN\nF\nT.TXT\nN\nY\n' | TERM=dumb "$peld" --work-dir ../typed-temps > transcript.txt 2> err.txt) ||
    fail "typed: $(cat typed/err.txt)"
cmp -s typed/OUT.RPT one-log/piped/OUT.RPT || fail "typed: the report file differs from a run in the current folder"
cmp -s typed/T.TXT one-log/piped/T.TXT || fail "typed: the text table differs"
[ "$(cat typed/NOTES)" = mine ] || fail "typed: the erase step took a file of the starting folder"
[ -z "$(ls -A typed-temps | grep -v '^\.peld\.lock$')" ] || fail "typed: temp logs left: $(ls -A typed-temps)"
[ "$(cd typed && ls -A | sort | tr '\n' ' ')" = "A.LOG NOTES OUT.RPT T.TXT err.txt transcript.txt " ] ||
    fail "typed: the starting folder holds $(cd typed && ls -A | tr '\n' ' ')"
# A work folder with files of an earlier run is refused: they would count twice.
printf 'old line\r\n' > temps/Q1ABC
(cd wd && "$peld" batch --work-dir ../temps --report OUT2.RPT A.LOG > /dev/null 2> err.txt)
got=$?
[ "$got" = 4 ] || fail "leftovers: status $got, not 4"
grep -q 'earlier run' wd/err.txt || fail "leftovers: $(cat wd/err.txt)"
rm temps/Q1ABC
# Two processes on one work folder: the second is refused at once.
# until_shown FILE: the run writing FILE has drawn its first question, so it
# holds its folder.
until_shown() {
    for _ in $(seq 100); do
        grep -q 'OUTPUT filename' "$1" 2>/dev/null && return 0
        sleep 0.1
    done
    fail "lock: the first run did not start"
}
mkfifo answers.fifo
(cd wd && TERM=dumb "$peld" --work-dir ../temps < ../answers.fifo > ../first.out 2>&1) &
first=$!
exec 7> answers.fifo
until_shown first.out
(cd wd && timeout 10 "$peld" batch --work-dir ../temps --report OUT4.RPT A.LOG > /dev/null 2> err.txt)
got=$?
[ "$got" = 4 ] || fail "lock: the second run ended with $got, not 4"
grep -q 'in use by another peld run' wd/err.txt || fail "lock: $(cat wd/err.txt)"
(cd wd && timeout 10 "$peld" --work-dir ../temps < /dev/null > out.txt 2> err.txt)
got=$?
[ "$got" = 4 ] || fail "lock: the interactive run ended with $got, not 4"
[ -s wd/out.txt ] && fail "lock: the interactive run drew its screen before refusing"
# Two runs in the one current folder: the second is refused before its screen.
(cd wd && timeout 10 "$peld" < /dev/null > out.txt 2> err.txt)
got=$?
[ "$got" = 1 ] || fail "lock: a run in a folder no run holds ended with $got, not 1 (answers ran out)"
mkfifo answers2.fifo
mkdir plain
(cd plain && TERM=dumb "$peld" < ../answers2.fifo > ../second.out 2>&1) &
second=$!
exec 8> answers2.fifo
until_shown second.out
(cd plain && timeout 10 "$peld" < /dev/null > ../out.txt 2> ../err.txt)
got=$?
[ "$got" = 4 ] || fail "lock: a second run in the same folder ended with $got, not 4"
[ -s out.txt ] && fail "lock: the second run drew its screen"
exec 8>&-
wait "$second"
exec 7>&-
wait "$first"

# --- Histories: two months merged into a year, the same month refused twice.
mkdir hist && cp A.LOG B.LOG hist/ && cd hist || exit 1
"$peld" batch --report NOV.RPT A.LOG 2> err.txt || fail "hist: NOV: $(cat err.txt)"
"$peld" batch --report DEC.RPT B.LOG 2> err.txt || fail "hist: DEC: $(cat err.txt)"
"$peld" batch --reports --report YEAR.RPT NOV.RPT DEC.RPT 2> err.txt || fail "hist: YEAR: $(cat err.txt)"
python3 - <<'PY' || fail "hist: YEAR.RPT.history does not hold the two logs"
import hashlib, json
h = json.load(open("YEAR.RPT.history"))
assert h["report"]["sha256"] == hashlib.sha256(open("YEAR.RPT", "rb").read()).hexdigest()
logs = [(x["kind"], x["name"], x["via"]) for x in h["sources"]]
assert logs == [("log", "A.LOG", "NOV.RPT"), ("log", "B.LOG", "DEC.RPT")], logs
assert h["sources"][0]["sha256"] == hashlib.sha256(open("A.LOG", "rb").read()).hexdigest()
assert h["sources"][0]["records"] == 7 and h["sources"][0]["first"] == "Mon Dec 20 10:00:00 2026"
PY
cp YEAR.RPT year.before
"$peld" batch --reports --report YEAR2.RPT YEAR.RPT NOV.RPT > /dev/null 2> err.txt
got=$?
[ "$got" = 4 ] || fail "hist: the same month merged twice ended with $got, not 4"
grep -q 'A.LOG is counted twice' err.txt && grep -q 'YEAR.RPT' err.txt && grep -q 'NOV.RPT' err.txt ||
    fail "hist: the refusal does not name both places: $(cat err.txt)"
[ -e YEAR2.RPT ] || [ -e YEAR2.RPT.history ] && fail "hist: a refused merge wrote files"
"$peld" batch --allow-twice --reports --report YEAR2.RPT YEAR.RPT NOV.RPT 2> err.txt ||
    fail "hist: --allow-twice: $(cat err.txt)"
"$peld" batch --report TWICE.RPT A.LOG A.LOG > /dev/null 2> err.txt
[ $? = 4 ] || fail "hist: one log given twice was not refused"
# A history that does not parse is a refusal that names it; nothing is written.
printf '{"format": "peld-history", ' > DEC.RPT.history
"$peld" batch --reports --report YEAR3.RPT NOV.RPT DEC.RPT > /dev/null 2> err.txt
got=$?
[ "$got" = 4 ] || fail "hist: a broken history ended with $got, not 4"
grep -q 'DEC.RPT.history' err.txt || fail "hist: the broken history is not named: $(cat err.txt)"
[ -e YEAR3.RPT ] && fail "hist: a refused merge wrote its report file"
cmp -s YEAR.RPT year.before || fail "hist: YEAR.RPT changed"
cp year.before YEAR.RPT

# --- Counted twice, whatever the names or the bytes: each refused (4) with
# the places named, and nothing written. refused_twice WANT ARGS...
refused_twice() {
    local want="$1"
    shift
    rm -f TW.RPT TW.RPT.history
    "$peld" batch --report TW.RPT "$@" > /dev/null 2> err.txt
    local got=$?
    [ "$got" = 4 ] || fail "twice [$*]: status $got, not 4: $(cat err.txt)"
    grep -qF -- "$want" err.txt || fail "twice [$*]: said $(cat err.txt), not [$want]"
    [ -e TW.RPT ] || [ -e TW.RPT.history ] && fail "twice [$*]: a refused run wrote files"
}
"$peld" batch --report DEC.RPT B.LOG 2> err.txt || fail "hist: DEC again: $(cat err.txt)"
ln -f A.LOG HARD.LOG
ln -sf A.LOG SOFT.LOG
refused_twice 'A.LOG is counted twice: given as input, and as ./A.LOG given as input' A.LOG ./A.LOG
refused_twice 'A.LOG is counted twice: given as input, and as HARD.LOG given as input' A.LOG HARD.LOG
refused_twice 'A.LOG is counted three times: given as input, as SOFT.LOG given as input, and as HARD.LOG' \
    A.LOG SOFT.LOG HARD.LOG
# The same records with other bytes: a NUL, a Ctrl-Z and what follows it.
{ head -c 20 A.LOG; printf '\0'; tail -c +21 A.LOG; } > NUL.LOG
{ cat A.LOG; printf '\032old lines\r\n'; } > CTRLZ.LOG
refused_twice 'A.LOG is counted twice: given as input, and as NUL.LOG given as input (the same records)' A.LOG NUL.LOG
refused_twice 'as CTRLZ.LOG given as input (the same records)' A.LOG CTRLZ.LOG
# A report file under two names, with its history: the history no longer
# hides it, neither as the same file nor when it lists no sources.
refused_twice 'DEC.RPT is counted twice: given as input, and as ./DEC.RPT given as input' --reports DEC.RPT ./DEC.RPT
cp DEC.RPT.history dec.keep
python3 - <<'PY'
import json
h = json.load(open("DEC.RPT.history"))
h["sources"] = []
json.dump(h, open("DEC.RPT.history", "w"))
PY
refused_twice 'DEC.RPT.history cannot be used: sources is empty' --reports DEC.RPT ./DEC.RPT
# A second "sources" member that would hide the first.
sed 's/"sources": \[/"sources": [], "sources": [/' dec.keep > DEC.RPT.history
refused_twice 'DEC.RPT.history cannot be used: the file has the member sources twice' --reports DEC.RPT NOV.RPT
# 200 KB of nested brackets: refused, not a crash, in batch, export and page.
python3 -c 'import sys; sys.stdout.write("{\"format\":\"peld-history\",\"version\":" + "[" * 100000 + "]" * 100000 + "}")' \
    > DEC.RPT.history
refused_twice 'DEC.RPT.history cannot be used: the file nests deeper than 32 levels' --reports DEC.RPT NOV.RPT
"$peld" export DEC.RPT > /dev/null 2> err.txt
got=$?
[ "$got" = 4 ] && grep -q 'nests deeper' err.txt || fail "hist: export of a deep history: $got $(cat err.txt)"
"$peld" page -o DEEP.html DEC.RPT > /dev/null 2> err.txt
got=$?
[ "$got" = 4 ] && grep -q 'nests deeper' err.txt || fail "hist: page of a deep history: $got $(cat err.txt)"
mv dec.keep DEC.RPT.history
# The year and a copy, without its history, of a month it came through.
cp DEC.RPT DEC-COPY.RPT
refused_twice 'DEC.RPT is counted twice: in YEAR.RPT (its history), and as DEC-COPY.RPT given as input' \
    --reports YEAR.RPT DEC-COPY.RPT
python3 - <<'PY' || fail "hist: YEAR.RPT.history does not keep the month files it came through"
import hashlib, json
h = json.load(open("YEAR.RPT.history"))
sha = lambda n: hashlib.sha256(open(n, "rb").read()).hexdigest()
assert [(x["name"], x["sha256"]) for x in h["through"]] == [("NOV.RPT", sha("NOV.RPT")), ("DEC.RPT", sha("DEC.RPT"))], h
records = hashlib.sha256(b"".join(l + b"\0" for l in open("A.LOG", "rb").read().split(b"\r\n")[:-1])).hexdigest()
assert h["sources"][0]["records_sha256"] == records, h["sources"][0]
PY
# A link's history is the one beside the file it points to.
mkdir -p months && mv DEC.RPT DEC.RPT.history months/ && ln -s months/DEC.RPT DEC-LINK.RPT
"$peld" batch --reports --report LINKED.RPT NOV.RPT DEC-LINK.RPT 2> err.txt || fail "hist: link: $(cat err.txt)"
grep -q '"name":"B.LOG".*"via":"DEC-LINK.RPT"' LINKED.RPT.history || fail "hist: the link's history was not used"
refused_twice 'B.LOG is counted twice: in YEAR.RPT (its history, through DEC.RPT), and in DEC-LINK.RPT (its history)' \
    --reports YEAR.RPT DEC-LINK.RPT
# Written through a link, the history goes beside the file it points to.
ln -s months/NEW.RPT NEW-LINK.RPT
"$peld" batch --report NEW-LINK.RPT B.LOG 2> err.txt || fail "hist: write through a link: $(cat err.txt)"
[ -f months/NEW.RPT.history ] && [ ! -e NEW-LINK.RPT.history ] || fail "hist: the history is not beside the file: $(ls -A . months)"
cd "$work" || exit 1

[ "$failed" = 0 ] && echo ok
exit "$failed"
