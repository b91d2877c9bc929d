#!/usr/bin/env bash
# The built program with piped answers: the transcript byte for byte, every
# prompt with its question mark and blank, and the exit statuses.
set -u
. "$(dirname "$0")/../support/binary_test.sh"
check() {  # check <what> <expected> <actual>
    [ "$2" = "$3" ] || fail "$1: expected [$2], got [$3]"
}

# Command line.
"$peld" --help >out 2>err; check "--help status" 0 $?
grep -q '^usage: peld' out || fail "--help shows no usage"
check "--help stderr" "" "$(cat err)"
"$peld" --version >out 2>err; check "--version status" 0 $?
check "--version" "peld 2.12" "$(cat out)"
"$peld" -h >out 2>err; check "-h status" 0 $?
grep -q '^usage: peld' out || fail "-h shows no usage"
"$peld" --bogus >out 2>err; check "bad argument status" 2 $?
check "bad argument stdout" "" "$(cat out)"
grep -q '^usage: peld' err || fail "bad argument shows no usage on stderr"
check "bad argument named" "peld: unknown argument '--bogus'" "$(head -n 1 err)"
"$peld" -x >out 2>err; check "-x status" 2 $?
check "-x named" "peld: unknown argument '-x'" "$(head -n 1 err)"
"$peld" --version extra >out 2>err; check "two arguments status" 2 $?
check "two arguments named" "peld: unexpected argument 'extra'" "$(head -n 1 err)"

# A NUL byte in an answer: the file name is refused with 64, and neither the
# name up to the NUL nor anything after it is written.
mkdir nul && (
    cd nul || exit 1
    printf '"START"\r\n"Q1ABC",3,0,1,25,2,0,4,12,1,0\r\n"END",3,0,1,25,2,0,4,12,1,0\r\n' >IN.RPT
    printf 'OUT.RPT\0../../x\nR\nIN.RPT\nN\nN\nN\n' | "$peld" >transcript 2>err
    check "NUL in a name: status" 0 $?
    grep -q 'CAUSE NOT KNOWN, ERROR NUMBER IS  64 $' transcript || fail "NUL in a name is not 64"
    check "NUL in a name: files" "IN.RPT err transcript" "$(ls | tr '\n' ' ' | sed 's/ $//')"
    exit "$failed"
) || fail "a NUL byte in an answer"
rm -rf nul

# A run whose answers run out at the menu: the whole transcript.
printf 'OUT.REP\r\nx\na,b\n  \n' | "$peld" >transcript 2>err
check "answers ran out: status" 1 $?
check "answers ran out: stderr" "peld: the answers ran out while a question was waiting" "$(cat err)"
menu='Do not process any logs once a report has been processed.'
ask='Do you wish to input a <R>eport or <L>og? (R/L) ? '
{
    printf '%s\n' ' PELD LOG PROCESSOR FOR VORN LOGS        Ver 2.12                       '
    printf '%s\n' ' Reports compatable with ver 1.30 for KELVADOR logs.                    '
    printf '%s\n' ' WARNING - RUN IN SUB-DIRECTORY WITH ONLY THE LOG FILE AND THIS PROGRAM '
    printf '\a%s\n' ' NOTE - THIS IS A DISK INTENSIVE PROGRAM. YOU MUST HAVE AT LEAST DOUBLE THE'
    printf '%s\n' ' FREE SPACE AS THE LOG YOU PLAN TO ANALYZE, IN A SEPARATE SUB-DIRECTORY.   '
    printf '%s\n' 'Please enter OUTPUT filename ? OUT.REP'
    printf '%s\n' "$menu" "${ask}x" "$menu" "${ask}a,b" 'Redo from start' "${ask}  " "$menu" "$ask" '*Break*'
} >expected
if ! cmp -s expected transcript; then
    fail "transcript differs"
    diff <(cat -A expected) <(cat -A transcript)
fi
# No colour or cursor sequences in a transcript.
if grep -q $'\x1b' transcript; then fail "escape sequence in the transcript"; fi

# Every prompt is followed by "? " and the echoed answer.
for prompt in 'Please enter OUTPUT filename ' "Do you wish to input a <R>eport or <L>og? (R/L) "; do
    grep -qF -- "${prompt}? " transcript || fail "prompt [$prompt] without its question mark and blank"
done

# Ctrl-C in an answer ends with status 0; so does it at the first question.
printf 'OUT\n\003\n' | "$peld" >transcript 2>err
check "Ctrl-C status" 0 $?
check "Ctrl-C last line" '*Break*' "$(tail -n 1 transcript)"
check "Ctrl-C stderr" "" "$(cat err)"
printf '\003' | "$peld" >/dev/null 2>&1; check "Ctrl-C at the first question" 0 $?

# No input at all.
"$peld" </dev/null >transcript 2>/dev/null; check "no input: status" 1 $?

# An answer of 300 characters: 255 are kept, the rest dropped with the bell.
long="$(printf 'F%.0s' $(seq 300))"
printf '%s\n' "$long" | "$peld" >transcript 2>/dev/null
line="$(grep -a '^Please enter OUTPUT filename' transcript | head -n 1 | tr -d '\a')"
check "long answer echo wraps at column 80" "Please enter OUTPUT filename ? $(printf 'F%.0s' $(seq 49))" "$line"
check "long answer bells" 2 "$(tr -cd '\a' <transcript | wc -c)"
fs="$(sed -n '6,$p' transcript | sed 's/^Please enter OUTPUT filename ? //' | tr -cd 'F' | wc -c)"
check "long answer characters kept" 255 "$fs"

# Output to a pipe that closes early does not hang or crash the program.
printf 'OUT\nx\nx\nx\n' | "$peld" 2>/dev/null | head -c 10 >/dev/null
status=${PIPESTATUS[1]}
case "$status" in 0|1) ;; *) fail "closed output pipe: status $status" ;; esac

# The program never runs in, or erases, anything of this folder here.
[ -z "$(ls -A | grep -v -e '^out$' -e '^err$' -e '^transcript$' -e '^expected$')" ] ||
    fail "unexpected files: $(ls -A)"
exit "$failed"
