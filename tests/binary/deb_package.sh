#!/bin/bash
# The Debian package: built by `make deb` from a copy of the tree, lintian
# without an error, unpacked and its binary run; as root also installed with
# apt-get, its man page rendered, its completion loaded, its systemd units
# verified, and removed again without leaving a file behind.
set -euo pipefail
. "$(dirname "$0")/../support/binary_test.sh"
needs dpkg-buildpackage dh lintian
unset MAKEFLAGS MFLAGS MAKELEVEL
make -s -C "$src" deb DEB_DIR="$work/deb" JOBS=4 >"$work/make.log" 2>&1 || { cat "$work/make.log" >&2; fail_now "make deb"; }
deb=$(ls "$work"/deb/peld_*_*.deb)
version=$(sed -n 's/^project(peld VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
case "$deb" in */peld_"$version"_*.deb) ;; *) fail_now "$deb is not version $version" ;; esac

# lintian: no error (its warnings and notes are listed for the reader).
lintian --allow-root "$deb" >"$work/lintian.txt" 2>&1 || true
cat "$work/lintian.txt"
if grep -q '^E:' "$work/lintian.txt"; then fail_now "lintian reports errors"; fi

dpkg-deb -x "$deb" "$work/root"
"$work/root/usr/bin/peld" --version | grep "$version" >/dev/null
# (The month-end's paths are those the README and its man page name.)
for f in usr/share/man/man1/peld.1.gz usr/share/bash-completion/completions/peld usr/share/doc/peld/copyright \
    usr/bin/peld-month-end usr/share/man/man1/peld-month-end.1.gz lib/systemd/system/peld-month-end.service \
    lib/systemd/system/peld-month-end.timer; do
    [ -f "$work/root/$f" ] || fail_now "the package has no $f"
done
if [[ $(file "$work/root/usr/bin/peld") == *"not stripped"* ]]; then fail_now "the binary is not stripped"; fi
info=$(dpkg-deb -I "$deb")
grep -q 'Depends:.*libnettle' <<<"$info" || fail_now "no dependency on libnettle"
grep -qx 'ExecStart=/usr/bin/peld-month-end $PELD_MONTH_END_LOGS' "$work/root/lib/systemd/system/peld-month-end.service" ||
    fail_now "the package's service does not name /usr/bin/peld-month-end"

units=$(cd "$work/root" && ls lib/systemd/system/*.service lib/systemd/system/*.timer 2>/dev/null || true)

if [ "$(id -u)" != 0 ] || ! command -v apt-get >/dev/null 2>&1; then
    echo "deb: built and unpacked (not root: not installed)"
    exit 0
fi
if [ "$(dpkg-query -W -f='${Status}' peld 2>/dev/null)" = "install ok installed" ]; then
    echo "deb: a peld package is installed on this machine already; not installing over it"
    exit 0
fi
# What apt installs beside the package (its Recommends, cups-client and what
# that needs) is purged with it: the test leaves the machine as it found it.
installed() { dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' | awk '$1 ~ /^.i/ {print $2}' | sort; }
installed >"$work/before.txt"
purge_all() {
    installed | comm -13 "$work/before.txt" - >"$work/added.txt"
    # shellcheck disable=SC2046
    [ -s "$work/added.txt" ] && DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq $(cat "$work/added.txt") >>"$work/apt.log" 2>&1
    return 0
}
at_end purge_all
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; fail_now "apt-get install"; }
dpkg -L peld >"$work/files.txt"
[ "$(command -v peld)" = /usr/bin/peld ] || fail_now "peld is not /usr/bin/peld"
if command -v man >/dev/null 2>&1; then
    page=$(MANWIDTH=80 man peld 2>/dev/null || true)
    [[ $page == *"peld batch"* ]] || fail_now "man peld shows no page"
fi
if [ -n "$units" ] && command -v systemd-analyze >/dev/null 2>&1; then
    # The units name the installed script; verified once installed, against
    # the system they run on (an unpacked tree has no sysinit.target).
    # shellcheck disable=SC2086
    (cd / && SYSTEMD_LOG_LEVEL=err systemd-analyze verify $units) || fail_now "the systemd units do not verify"
fi
loaded=$(bash --norc --noprofile -c '. /usr/share/bash-completion/bash_completion; _completion_loader peld; complete -p peld')
[[ $loaded == *_peld* ]] || fail_now "the completion is not loaded for peld"
DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq peld >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; fail_now "apt-get remove"; }
# Removed, not purged, a package keeps only its configuration; purged, nothing.
DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq peld >>"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; fail_now "apt-get purge"; }
left=""
while IFS= read -r f; do
    [ -d "$f" ] && continue
    [ -e "$f" ] && left="$left $f"
done <"$work/files.txt"
[ -z "$left" ] || fail_now "apt-get remove left$left"
purge_all
installed | comm -13 "$work/before.txt" - >"$work/added.txt"
[ -s "$work/added.txt" ] && fail_now "left installed: $(tr '\n' ' ' <"$work/added.txt")"
echo "deb: built, lintian without error, installed, used and removed, with what apt added beside it"
