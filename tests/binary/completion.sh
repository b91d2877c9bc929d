#!/bin/bash
# The bash completion: commands, each command's options, file names with the
# .LOG and .RPT files first, the last twelve months for --month; and the
# script itself clean under shellcheck.
set -euo pipefail
. "$(dirname "$0")/../support/binary_test.sh"
completion="$src/contrib/bash-completion/peld"
needs shellcheck
shellcheck -s bash "$completion"
touch notes.txt DEC.LOG NOV.RPT
mkdir logs

# complete WORD...: what completing the last word offers, one a line.
complete_words() {
    bash --norc --noprofile -c '
        [ -f /usr/share/bash-completion/bash_completion ] && . /usr/share/bash-completion/bash_completion
        . "$1"; shift
        COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
        _peld peld "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        printf "%s\n" "${COMPREPLY[@]}"' _ "$completion" "$@"
}

offers() {
    local want=$1
    shift
    local got
    got=$(complete_words "$@" | tr '\n' ' ' | sed 's/ $//')
    if [ "$got" != "$want" ]; then
        fail_now "peld ${*:2}: got [$got], want [$want]"
    fi
}

offers "batch check split export page table" peld ""
offers "split" peld sp
offers "--report --reports" peld batch --rep
offers "--csv" peld export --c
offers "-o --output --title --allow-twice --allow-overlap --force --help" peld page -
offers "month day" peld split --by ""
offers "station period" peld export --by ""
offers "period" peld export --json --by p
offers "DEC.LOG NOV.RPT logs notes.txt" peld batch --report X.RPT ""
offers "NOV.RPT DEC.LOG logs notes.txt" peld export ""
offers "logs" peld batch --work-dir ""
months=$(complete_words peld batch --month "")
[ "$(wc -l <<<"$months")" = 12 ] || fail_now "--month offers [$months]"
last=$(date -d "$(date +%Y-%m-15) -1 month" +%Y-%m)
[ "$(head -n 1 <<<"$months")" = "$last" ] || fail_now "--month starts with $(head -n 1 <<<"$months"), not $last"
# The month-end script: its options, the months, then logs.
complete_month_end() {
    bash --norc --noprofile -c '
        [ -f /usr/share/bash-completion/bash_completion ] && . /usr/share/bash-completion/bash_completion
        . "$1"; shift
        COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
        _peld_month_end peld-month-end "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        printf "%s\n" "${COMPREPLY[@]}"' _ "$completion" "$@"
}
got=$(complete_month_end peld-month-end --r)
[ "$got" = "--redo" ] || fail "peld-month-end --r offers [$got]"
got=$(complete_month_end peld-month-end --redo "")
if [ "$(wc -l <<<"$got")" != 12 ] || [ "$(head -n 1 <<<"$got")" != "$last" ]; then
    fail "peld-month-end --redo offers [$got]"
fi
got=$(complete_month_end peld-month-end "$last" "" | tr '\n' ' ')
[ "$got" = "DEC.LOG NOV.RPT logs notes.txt " ] || fail "peld-month-end $last offers [$got]"
# What bash itself shows at a double Tab in a real terminal: the order made
# above (bash sorts a list again unless told not to), a folder with one slash.
if command -v tmux >/dev/null 2>&1; then
    cat >rc <<RC
[ -f /usr/share/bash-completion/bash_completion ] && . /usr/share/bash-completion/bash_completion
. "$completion"
peld() { :; }
PS1='$ '
RC
    sock="peld-completion-$$"
    at_end "tmux -L $sock kill-server 2>/dev/null"
    tmux -L "$sock" -f /dev/null new-session -d -x 120 -y 10 "bash --noprofile --rcfile rc -i"
    sleep 0.5
    tmux -L "$sock" send-keys 'peld batch --report X.RPT ' Tab Tab
    shown=""
    for _ in $(seq 50); do
        shown=$(tmux -L "$sock" capture-pane -p | sed -n 2p | tr -s ' ' | sed 's/ $//')
        [ -n "$shown" ] && break
        sleep 0.1
    done
    [ "$shown" = "DEC.LOG NOV.RPT logs/ notes.txt rc" ] || fail "bash shows [$shown]"
fi
echo "completion: ok"
