#!/bin/bash
# Every command and every option that a command's --help names is documented
# in the man page and offered by the bash completion; the man page is clean
# under mandoc -Tlint and no rendered line is wider than 80 columns.
set -euo pipefail
. "$(dirname "$0")/../support/binary_test.sh"
needs mandoc python3

mandoc -Tlint "$src/peld.1" >"$work/lint.txt" 2>&1 || { cat "$work/lint.txt" >&2; fail_now "mandoc -Tlint"; }
if command -v man >/dev/null 2>&1; then
    MANWIDTH=80 MAN_KEEP_FORMATTING= man -l "$src/peld.1" 2>/dev/null | col -bx >"$work/man.txt"
else
    mandoc -Tutf8 -O width=80 "$src/peld.1" | col -bx >"$work/man.txt"
fi
python3 - "$work/man.txt" <<'PY'
import sys, unicodedata
wide = [l for l in open(sys.argv[1], encoding="utf-8").read().split("\n")
        if sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in l) > 80]
assert not wide, "rendered lines wider than 80 columns:\n" + "\n".join(wide)
PY

# complete WORD...: what completing the last word offers.
complete_words() {
    bash --norc --noprofile -c '
        [ -f /usr/share/bash-completion/bash_completion ] && . /usr/share/bash-completion/bash_completion
        . "$1"; shift
        COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
        _peld peld "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        printf "%s\n" "${COMPREPLY[@]}"' _ "$src/contrib/bash-completion/peld" "$@"
}

commands=$("$peld" --help | sed -En 's/^(usage:| +) *peld ([a-z]+) .*/\2/p' | sort -u)
offered=$(complete_words peld "")
for c in $commands; do
    grep -qx "$c" <<<"$offered" || fail "the completion does not offer the command $c"
    grep -q "peld $c" "$work/man.txt" || fail "the man page does not show peld $c"
done
for c in "" $commands; do
    # The options of the command's own list ("  -o, --output FILE  ..."); the
    # program's help also shows the other commands' synopses.
    options=$("$peld" $c --help | grep -E '^ +-' | grep -oE -- '(^|[[:space:],])--?[a-z][a-z-]*' |
        sed 's/^[[:space:],]*//' | grep -vx -- '-h' | sort -u)
    words=$(complete_words peld $c -)
    for o in $options; do
        grep -qx -- "$o" <<<"$words" || fail "the completion of 'peld $c' does not offer $o"
        grep -qF -- "$o" "$work/man.txt" || fail "the man page does not name $o (peld $c)"
    done
done
[ "$failed" = 0 ] && echo "docs cover every command and option"
exit "$failed"
