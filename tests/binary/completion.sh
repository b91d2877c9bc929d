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

expect() {
    local want=$1
    shift
    local got
    got=$(complete_words "$@" | tr '\n' ' ' | sed 's/ $//')
    if [ "$got" != "$want" ]; then
        fail_now "peld ${*:2}: got [$got], want [$want]"
    fi
}

expect "batch check split export page table" peld ""
expect "split" peld sp
expect "--report --reports" peld batch --rep
expect "--csv" peld export --c
expect "-o --output --title --help" peld page -
expect "month day" peld split --by ""
expect "DEC.LOG NOV.RPT logs/ notes.txt" peld batch --report X.RPT ""
expect "NOV.RPT DEC.LOG logs/ notes.txt" peld export ""
expect "logs" peld batch --work-dir ""
months=$(complete_words peld batch --month "")
[ "$(wc -l <<<"$months")" = 12 ] || fail_now "--month offers [$months]"
last=$(date -d "$(date +%Y-%m-15) -1 month" +%Y-%m)
[ "$(head -n 1 <<<"$months")" = "$last" ] || fail_now "--month starts with $(head -n 1 <<<"$months"), not $last"
echo "completion: ok"
