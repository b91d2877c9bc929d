#!/bin/bash
# make install puts the stripped program, the man page, the completion and
# the month-end script with its man page and systemd units under PREFIX; make uninstall removes exactly those files again.
set -euo pipefail
peld="$1"
src="$2"
build=$(dirname "$peld")
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
unset MAKEFLAGS MFLAGS MAKELEVEL
mkdir -p "$work/prefix/share/man/man1"
touch "$work/prefix/share/man/man1/other.1"  # not ours: stays
make -s -C "$src" install BUILD="$build" PREFIX="$work/prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; exit 1; }
for f in bin/peld share/man/man1/peld.1 share/bash-completion/completions/peld; do
    [ -f "$work/prefix/$f" ] || { echo "FAIL: make install wrote no $f" >&2; exit 1; }
done
"$work/prefix/bin/peld" --version >/dev/null
# The month-end service names the script where it was installed.
grep -qx "ExecStart=$work/prefix/bin/peld-month-end \$PELD_MONTH_END_LOGS" "$work/prefix/lib/systemd/system/peld-month-end.service" ||
    { echo "FAIL: the service does not name the installed script" >&2; exit 1; }
[ -x "$work/prefix/bin/peld-month-end" ] && [ -f "$work/prefix/share/man/man1/peld-month-end.1" ] ||
    { echo "FAIL: the month-end script or its man page is not installed" >&2; exit 1; }
if [[ $(file "$work/prefix/bin/peld") == *"not stripped"* ]]; then echo "FAIL: the installed binary is not stripped" >&2; exit 1; fi
make -s -C "$src" uninstall BUILD="$build" >"$work/uninstall.log" 2>&1 || { cat "$work/uninstall.log" >&2; exit 1; }
left=$(cd "$work/prefix" && find . -type f | sort)
[ "$left" = "./share/man/man1/other.1" ] || { echo "FAIL: after make uninstall: $left" >&2; exit 1; }
echo "install and uninstall: ok"
