#!/bin/bash
# Every command and every option that a command's --help names is documented
# in the man page and offered by the bash completion, and so are the
# month-end script's in its own man page; every exit status a --help names
# is an entry of its man page's EXIT STATUS; both man pages are clean under
# mandoc -Tlint and no rendered line is wider than 80 columns.
set -euo pipefail
. "$(dirname "$0")/../support/binary_test.sh"
needs mandoc python3

# render PAGE OUT: the man page as a reader sees it, 80 columns wide.
render() {
    mandoc -Tlint "$1" >"$work/lint.txt" 2>&1 || { cat "$work/lint.txt" >&2; fail_now "mandoc -Tlint $1"; }
    if command -v man >/dev/null 2>&1; then
        MANWIDTH=80 MAN_KEEP_FORMATTING= man -l "$1" 2>/dev/null | col -bx >"$2"
    else
        mandoc -Tutf8 -O width=80 "$1" | col -bx >"$2"
    fi
    python3 - "$2" <<'PY'
import sys, unicodedata
wide = [l for l in open(sys.argv[1], encoding="utf-8").read().split("\n")
        if sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in l) > 80]
assert not wide, sys.argv[1] + ": rendered lines wider than 80 columns:\n" + "\n".join(wide)
PY
}
render "$src/peld.1" "$work/man.txt"
render "$src/contrib/peld-month-end.1" "$work/month-end.txt"

# statuses_documented HELP MAN WHAT: each status the help text names ("Exit
# status: 0 ...; 4 ...", "Status: 0 ..., 1 ...", "status 4") is an entry of
# the rendered man page's EXIT STATUS.
statuses_documented() {
    python3 - "$1" "$2" "$3" <<'PY' || fail "$3: an exit status is not an entry of the man page's EXIT STATUS"
import re, sys
help_text, man, what = open(sys.argv[1]).read(), open(sys.argv[2]).read(), sys.argv[3]
named = set(re.findall(r"\bstatus (\d+)", help_text))
for block in re.findall(r"(?:Exit status|Status):(.*?)(?:\n\n|$)", help_text, re.S):
    named |= set(re.findall(r"(?:^|[;,]|and) *(\d+)\b", block))
# The section runs to the next heading (a line in capitals at column 0).
section = re.split(r"\n[A-Z][A-Z ]+\n", man.split("\nEXIT STATUS\n", 1)[1], 1)[0]
entries = set(re.findall(r"^ {7}(\d+) ", section, re.M))
missing = sorted(named - entries, key=int)
assert not missing, "%s: statuses %s are not entries of EXIT STATUS (entries: %s)" % (what, missing, sorted(entries))
PY
}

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
    "$peld" $c --help >"$work/help.txt"
    statuses_documented "$work/help.txt" "$work/man.txt" "peld $c"
done

# The month-end script: its options (from its usage line) in its man page and
# its completion, its statuses in its man page.
month_end="$src/contrib/peld-month-end"
sh "$month_end" --help >"$work/help.txt"
options=$(head -n 1 "$work/help.txt" | grep -oE -- '--[a-z][a-z-]*' | sort -u)
[ -n "$options" ] || fail_now "peld-month-end --help: no options in its usage line"
words=$(bash --norc --noprofile -c '
    [ -f /usr/share/bash-completion/bash_completion ] && . /usr/share/bash-completion/bash_completion
    . "$1"; COMP_WORDS=(peld-month-end -); COMP_CWORD=1; COMP_LINE="peld-month-end -"; COMP_POINT=${#COMP_LINE}
    _peld_month_end peld-month-end - peld-month-end; printf "%s\n" "${COMPREPLY[@]}"' _ "$src/contrib/bash-completion/peld")
for o in $options --help; do
    grep -qx -- "$o" <<<"$words" || fail "the completion of peld-month-end does not offer $o"
    grep -qF -- "$o" "$work/month-end.txt" || fail "the month-end's man page does not name $o"
done
statuses_documented "$work/help.txt" "$work/month-end.txt" "peld-month-end"
[ "$failed" = 0 ] && echo "docs cover every command and option"
exit "$failed"
