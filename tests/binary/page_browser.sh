#!/bin/bash
# The page of peld page in Debian's headless Chromium (tests/browser), for a
# simulated board's year as the month-end makes it: no console error, no
# request but the page, every station in the table by connect time, the
# report's order one click away, sorting by a column, the heat map's cells,
# the escaped title, the dark scheme; and a screenshot down to the end of the
# time views, written beside the binary in the build folder (the test never writes into the source tree), or to the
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

# A year: the simulated board's 2026 (tests/support/board_quarter.py, as the
# year test has it) through the month-end, run on Feb 2 (January, its first
# month) and on Jan 2 2027 (the months since), with a title to escape: the
# month-end's own year page and months.
python3 "$src/tests/support/board_quarter.py" year 5 2027-01-02T00:15 VORN.LOG
mkdir bin
printf '#!/bin/sh\ncase $1 in +%%Y) echo "${FAKE_TODAY%%%%-*}" ;; +%%m) echo "${FAKE_TODAY#*-}" ;; *) exit 1 ;; esac\n' \
    >bin/date
chmod +x bin/date
title='VORN Packet Radio <Q0BBS> & "Friends" 2026'
for today in 2026-02 2027-01; do
    FAKE_TODAY=$today PATH="$work/bin:$PATH" PELD="$peld" PELD_MONTH_END_DIR="$work/stats" \
        PELD_TITLE='VORN Packet Radio <Q0BBS> & "Friends"' SOURCE_DATE_EPOCH=1798761600 \
        sh "$src/contrib/peld-month-end" VORN.LOG || fail_now "the month-end on $today: status $?"
done
names=()
for m in 01 02 03 04 05 06 07 08 09 10 11 12; do names+=("$work/stats/2026-$m.RPT"); done
"$peld" export --json "${names[@]}" > stations.json
periods=()
for name in "${names[@]}"; do
    "$peld" export --json "$name" > "$name.json"
    periods+=("$name.json")
done
mkdir -p "$(dirname "$screenshot")"
HOME="$work" node "$src/tests/browser/page_test.mjs" "$work/stats/2026.html" "$work/stations.json" "$screenshot" \
    "$title" "${periods[@]}"
