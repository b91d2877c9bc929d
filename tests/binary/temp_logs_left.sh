#!/bin/bash
# A typed run that ends with its temp logs still in the folder says so on
# standard error, after the screen: N at the erase question, or answers that
# run out (as a Ctrl-C would end it); Y at the erase question says nothing.
set -euo pipefail
peld="$1"
src="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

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
    { echo "FAIL: N at the erase question: [$said]" >&2; exit 1; }
ls "$work/no" | grep -qv '\.' || { echo "FAIL: no temp log was left to tell of" >&2; exit 1; }

said=$(run short OUT.RPT L SAMPLE.LOG N)
[[ $said == *"temp logs left in this folder"* ]] || { echo "FAIL: answers ran out: [$said]" >&2; exit 1; }

said=$(run yes OUT.RPT L SAMPLE.LOG N N N Y)
[ -z "$said" ] || { echo "FAIL: Y at the erase question: [$said]" >&2; exit 1; }
echo "temp logs left: ok"
