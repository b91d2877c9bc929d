#!/bin/bash
# A whole log cycle of the built program through a pipe, on the bundled sample
# log and on a generated log of 3000 records over 40 stations: the report file
# equals, byte for byte, the counts worked out independently from the log, and
# a second cycle that reads that report file back writes it again unchanged.
set -euo pipefail
. "$(dirname "$0")/../support/binary_test.sh"

cycle() {  # cycle <folder> <log>
    mkdir -p "$work/$1"
    cp "$2" "$work/$1/THE.LOG"
    cd "$work/$1"
    printf 'OUT.RPT\nL\nTHE.LOG\nN\nF\nTABLE.TXT\nN\nN\n' | TERM=dumb "$peld" > transcript.txt 2> errors.txt ||
        fail_now "$1: exit status $? ($(cat errors.txt))"
    python3 "$src/bench/expected_report.py" THE.LOG > expected.rpt
    cmp OUT.RPT expected.rpt || { diff <(tr -d '\r' < OUT.RPT) <(tr -d '\r' < expected.rpt) | head; fail_now "$1: report file differs from the counts of the log"; }
    [ "$(grep -c . TABLE.TXT)" = "$(grep -c . OUT.RPT)" ] || fail_now "$1: the table has not one row per station and totals"

    # Read back into an empty table and answered N: the same bytes again.
    mkdir -p again && cp OUT.RPT again/IN.RPT && cd again
    printf 'OUT.RPT\nR\nIN.RPT\nN\nN\nN\nN\n' | TERM=dumb "$peld" > transcript.txt 2> errors.txt ||
        fail_now "$1: report cycle exit status $? ($(cat errors.txt))"
    cmp IN.RPT OUT.RPT || fail_now "$1: the report file read back is not written again unchanged"
}

cycle sample "$src/samples/SAMPLE.LOG"
python3 "$src/bench/make_log.py" --records 3000 --stations 40 --seed 11 "$work/GEN.LOG" > /dev/null
cycle generated "$work/GEN.LOG"
echo "cycle counts: ok"
