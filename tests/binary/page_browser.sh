#!/bin/bash
# The page of peld page in Debian's headless Chromium (tests/browser): no
# console error, no request but the page, every station in the table, sorting
# by a column, the dark scheme; and a screenshot, written beside the binary in
# the build folder (the test never writes into the source tree), or to the
# third argument: make docs gives docs/page.png, the README's picture. Skips
# (77) only where chromium, Node.js or playwright-core is missing and cannot be
# installed: not as root, where make deps installs them.
set -euo pipefail
peld="$1"
src="$2"
screenshot="$(realpath -m "${3:-$(dirname "$peld")/page.png}")"
missing=""
command -v chromium >/dev/null 2>&1 || missing="$missing chromium"
command -v node >/dev/null 2>&1 || missing="$missing node"
[ -d "$src/tests/browser/node_modules/playwright-core" ] || missing="$missing playwright-core"
if [ -n "$missing" ]; then
    if [ "$(id -u)" != 0 ]; then
        echo "skipped: missing$missing (make deps as root installs them)"
        exit 77
    fi
    echo "FAIL: missing$missing; make deps installs them" >&2
    exit 1
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
python3 "$src/bench/make_reports.py" . --files 4 --stations 40 --odd --history --seed 5 > names.txt
# shellcheck disable=SC2046
"$peld" page -o page.html $(cat names.txt)
# shellcheck disable=SC2046
"$peld" export --json $(cat names.txt) > stations.json
mkdir -p "$(dirname "$screenshot")"
HOME="$work" node "$src/tests/browser/page_test.mjs" "$work/page.html" "$work/stations.json" "$screenshot"
