#!/bin/bash
# The page of peld page in Debian's headless Chromium (tests/browser), for a
# year of twelve report files: no console error, no request but the page,
# every station in the table by connect time, the report's order one click
# away, sorting by a column, the heat map's cells, the escaped title, the dark
# scheme; and a screenshot down to the heat map, written beside the binary in
# the build folder (the test never writes into the source tree), or to the
# third argument: make docs gives docs/page.png, the README's picture. Skips
# (77) only where chromium, Node.js or playwright-core is missing and cannot be
# installed: not as root, where make deps installs them.
set -euo pipefail
# Taken before the test moves to its scratch folder: a relative name is one of
# the folder it was started in.
screenshot="$(realpath -m "${3:-$(dirname "$1")/page.png}")"
. "$(dirname "$0")/../support/binary_test.sh"
missing=""
command -v chromium >/dev/null 2>&1 || missing="$missing chromium"
command -v node >/dev/null 2>&1 || missing="$missing node"
[ -d "$src/tests/browser/node_modules/playwright-core" ] || missing="$missing playwright-core"
if [ -n "$missing" ]; then
    if [ "$(id -u)" != 0 ]; then
        echo "skipped: missing$missing (make deps as root installs them)"
        exit 77
    fi
    fail_now "missing$missing; make deps installs them"
fi

# A year: twelve months of 150 stations from 300, their histories with the
# activity of each month, with a title to escape.
python3 "$src/bench/make_reports.py" . --files 12 --stations 150 --pool 300 --odd --history --activity --seed 5 \
    > names.txt
title='Packet Radio Club <b>2026</b> & "Friends" <script>'
# shellcheck disable=SC2046
"$peld" page --title "$title" -o page.html $(cat names.txt)
# shellcheck disable=SC2046
"$peld" export --json $(cat names.txt) > stations.json
periods=()
for name in $(cat names.txt); do
    "$peld" export --json "$name" > "$name.json"
    periods+=("$work/$name.json")
done
mkdir -p "$(dirname "$screenshot")"
HOME="$work" node "$src/tests/browser/page_test.mjs" "$work/page.html" "$work/stations.json" "$screenshot" \
    "$title" "${periods[@]}"
