#!/bin/bash
# A typed run that ends with its temp logs still in the folder says so on
# standard error, after the screen: N at the erase question, or answers that
# run out (as a Ctrl-C would end it); Y at the erase question says nothing.
set -euo pipefail
. "$(dirname "$0")/../support/binary_test.sh"

# run NAME ANSWERS...: peld in a fresh folder with the sample log; its stderr.
run() {
    local dir="$work/$1"
    shift
    mkdir "$dir"
    cp "$src/samples/SAMPLE.LOG" "$dir/"
    (cd "$dir" && printf '%s\n' "$@" | "$peld" >/dev/null 2>stderr.txt || true)
    cat "$dir/stderr.txt"
}

said=$(run no OUT.RPT L SAMPLE.LOG N N N N)
[[ $said == "peld: "*" temp logs left in this folder ("*"); the next run there counts their lines again: remove them first ("*")" ]] ||
    fail_now "N at the erase question: [$said]"
ls "$work/no" | grep -v '\.' >/dev/null || fail_now "no temp log was left to tell of"

said=$(run short OUT.RPT L SAMPLE.LOG N)
[[ $said == *"temp logs left in this folder"* ]] || fail_now "answers ran out: [$said]"

said=$(run yes OUT.RPT L SAMPLE.LOG N N N Y)
[ -z "$said" ] || fail_now "Y at the erase question: [$said]"
echo "temp logs left: ok"
