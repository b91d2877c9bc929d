#!/bin/bash
# The month-end script is POSIX sh and shellcheck-clean (make deps installs
# shellcheck; without it the test skips itself).
. "$(dirname "$0")/../support/binary_test.sh"
command -v shellcheck >/dev/null 2>&1 || { echo "shellcheck is not installed"; exit 77; }
shellcheck --shell=sh --severity=style "$src/contrib/peld-month-end"
