#!/bin/bash
# A sysop's quarter: contrib/peld-month-end run daily at 00:15 with the built
# peld on a board's log as it stood then, growing and rotated by size with
# its older pieces compressed (tests/binary/month_end_quarter.py says what
# is checked).
set -uo pipefail
. "$(dirname "$0")/../support/binary_test.sh"
needs python3 gzip
python3 "$src/tests/binary/month_end_quarter.py" "$peld" "$src" || fail "the quarter"
exit "$failed"
