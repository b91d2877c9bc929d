#!/bin/bash
# A sysop's year: contrib/peld-month-end run as its timer would with the built
# peld on a board's log of 2026 as it stood then, and the year's page and
# table it makes checked against the board's lines (tests/binary/
# year_month_end.py says what is checked).
set -uo pipefail
. "$(dirname "$0")/../support/binary_test.sh"
needs python3
python3 "$src/tests/binary/year_month_end.py" "$peld" "$src" || fail "the year"
exit "$failed"
