# Sourced by the tests of the built program: a scratch folder of their own as
# the current folder, removed at the end (WORK_IN names another place for it,
# such as /dev/shm); `fail` notes a failure and goes on; `line MM EVENT CALL
# TEXT` writes a record of the board's log at Mon Dec 20 10:MM:00 2026, CR LF.
work="$(mktemp -d ${WORK_IN:+-p "$WORK_IN"} 2>/dev/null || mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failed=0
fail() { echo "FAIL: $*"; failed=1; }
line() { printf '%s %s %-9s%s\r\n' "Mon Dec 20 10:$1:00 2026" "$2" "$3" "$4"; }
