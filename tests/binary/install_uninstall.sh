#!/bin/bash
# make install puts the stripped program, the man page, the completion and
# the month-end script with its man page and systemd units under PREFIX; make uninstall removes exactly those files again.
set -euo pipefail
. "$(dirname "$0")/../support/binary_test.sh"
build=$(dirname "$peld")
unset MAKEFLAGS MFLAGS MAKELEVEL
mkdir -p "$work/prefix/share/man/man1"
touch "$work/prefix/share/man/man1/other.1"  # not ours: stays
make -s -C "$src" install BUILD="$build" PREFIX="$work/prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; fail_now "make install"; }
for f in bin/peld share/man/man1/peld.1 share/bash-completion/completions/peld; do
    [ -f "$work/prefix/$f" ] || fail_now "make install wrote no $f"
done
"$work/prefix/bin/peld" --version >/dev/null
# The month-end service names the script where it was installed.
grep -qx "ExecStart=$work/prefix/bin/peld-month-end \$PELD_MONTH_END_LOGS" "$work/prefix/lib/systemd/system/peld-month-end.service" ||
    fail_now "the service does not name the installed script"
[ -x "$work/prefix/bin/peld-month-end" ] && [ -f "$work/prefix/share/man/man1/peld-month-end.1" ] ||
    fail_now "the month-end script or its man page is not installed"
if [[ $(file "$work/prefix/bin/peld") == *"not stripped"* ]]; then fail_now "the installed binary is not stripped"; fi
make -s -C "$src" uninstall BUILD="$build" >"$work/uninstall.log" 2>&1 || { cat "$work/uninstall.log" >&2; fail_now "make uninstall"; }
left=$(cd "$work/prefix" && find . -type f | sort)
[ "$left" = "./share/man/man1/other.1" ] || fail_now "after make uninstall: $left"
echo "install and uninstall: ok"
