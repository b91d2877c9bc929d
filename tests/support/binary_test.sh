# Sourced by every test of the built program (tests/binary), with the script's
# own arguments, before anything else:
# - peld: the built program ($1) and src: the source tree ($2, else the tree
#   this file lies in), both as absolute paths;
# - work: a scratch folder of the test's own, the current folder, removed at
#   the end (WORK_IN names another place for it, such as /dev/shm);
# - fail TEXT: says that a check failed and goes on; the test fails at its
#   end, also when the failure was noted in a subshell or a pipeline;
# - fail_now TEXT: says it and ends the test at once, for a step that the
#   rest of the test builds on;
# - needs COMMAND...: ends the test as failed when a tool it needs is missing;
# - at_end COMMAND: runs COMMAND when the test ends, before the scratch folder
#   goes (a tmux server, an installed package);
# - line MM EVENT CALL TEXT: writes a record of the board's log at
#   Mon Dec 20 10:MM:00 2026, CR LF;
# - expect WANT NAME CMD...: runs CMD, its standard output in NAME.out and
#   its standard error in NAME.err, and fails unless it ends with WANT;
# - stopped PID: waits until the process has stopped itself (SIGSTOP, as a
#   fault point's STOP does); false after 5 s.
# A test ends with the status of the script, or 1 when it ended well but a
# check failed (77 still skips it).
peld="${1:-}"
src="${2:-$(dirname "${BASH_SOURCE[0]}")/../..}"
case "$peld" in "" | /*) ;; *) peld="$PWD/$peld" ;; esac
src="$(cd "$src" && pwd)"
work="$(mktemp -d ${WORK_IN:+-p "$WORK_IN"} 2>/dev/null || mktemp -d)"
# Outside the scratch folder, which tests compare with what they expect in it.
failures="$(mktemp)"
failed=0
end_steps=""

at_end() { end_steps+="$1"$'\n'; }
end_test() {
    local status=$?
    eval "$end_steps"
    [ "$status" != 0 ] || [ ! -s "$failures" ] || status=1
    rm -rf "$work" "$failures"
    exit "$status"
}
trap end_test EXIT
cd "$work" || exit 1

fail() {
    echo "FAIL: $*"
    echo "$*" >>"$failures"
    failed=1
}
fail_now() {
    fail "$@"
    exit 1
}
needs() {
    local c
    for c in "$@"; do
        command -v "$c" >/dev/null 2>&1 || fail_now "$c is missing; make deps installs it"
    done
}
line() { printf '%s %s %-9s%s\r\n' "Mon Dec 20 10:$1:00 2026" "$2" "$3" "$4"; }
expect() {
    local want="$1" name="$2"
    shift 2
    "$@" >"$name.out" 2>"$name.err"
    local got=$?
    [ "$got" = "$want" ] || fail "$name: status $got, not $want: $(cat "$name.err")"
}
stopped() {
    local i pid_ comm state rest
    for i in $(seq 1000); do
        read -r pid_ comm state rest <"/proc/$1/stat" 2>/dev/null && [ "$state" = T ] && return 0
        sleep 0.005
    done
    return 1
}
