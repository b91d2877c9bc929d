#!/bin/bash
# The months of a log add up to the whole log, station by station and counter
# by counter, where a clock jumps, a first line has no stamp, a month holds
# one line, and line ends change at a month's edge: each log of the table is
# split into months, and a batch of each month file, summed, is the batch of
# the whole log; the month files hold every byte of it.
set -uo pipefail
. "$(dirname "$0")/../support/binary_test.sh"
needs python3
# A record: stamp, event, callsign, text, with CR LF unless a line end is given.
rec() { printf '%s %s %-9s%s%b' "$1" "$2" "$3" "$4" "${5-\r\n}"; }
bbs() { rec "$1" BBS "$2" "connected on port 1 ......"; }
msg() { rec "$1" MSGI "$2" "  : 1201  TN ALL ......"; }
bye() { rec "$1" BYE "$2" "disconnected ..........."; }
rest() { printf '%s Rest  system restarted ..............\r\n' "$1"; }

# Each case: a log, and the months it must fall in.
case_ahead() { # one line years ahead inside a connection across the month's end
    bbs "Mon Nov 30 23:50:00 2026" Q1ABC
    msg "Tue Mar 04 05:06:07 2031" Q1ABC
    bye "Tue Dec 01 00:10:00 2026" Q1ABC
    bbs "Tue Dec 01 10:00:00 2026" Q2XY
    bye "Tue Dec 01 10:20:00 2026" Q2XY
}
case_behind() { # one line years behind, the same
    bbs "Mon Nov 30 23:50:00 2026" Q1ABC
    msg "Sat Nov 03 10:00:00 2012" Q2XY
    bye "Tue Dec 01 00:10:00 2026" Q1ABC
    bbs "Tue Dec 01 10:00:00 2026" Q2XY
    bye "Tue Dec 01 10:20:00 2026" Q2XY
}
case_set_back() { # a clock set back two days at a restart
    bbs "Wed Dec 02 10:00:00 2026" Q1ABC
    bye "Wed Dec 02 10:30:00 2026" Q1ABC
    rest "Wed Dec 02 11:00:00 2026"
    bbs "Mon Nov 30 23:50:00 2026" Q2XY
    bye "Tue Dec 01 00:10:00 2026" Q2XY
    bbs "Tue Dec 01 01:00:00 2026" Q1ABC
    bye "Tue Dec 01 01:30:00 2026" Q1ABC
}
case_set_forward() { # a clock set forward three days at a restart
    bbs "Sat Nov 28 23:50:00 2026" Q1ABC
    bye "Sun Nov 29 00:10:00 2026" Q1ABC
    rest "Sun Nov 29 01:00:00 2026"
    bbs "Wed Dec 02 01:05:00 2026" Q2XY
    bye "Wed Dec 02 01:15:00 2026" Q2XY
}
case_unstamped_first() { # an unstamped first line that opens a connection
    printf 'Xxx Nov 30 23:50:00 2026 BBS Q1ABC    connected on port 1 ......\r\n'
    msg "Mon Nov 30 23:55:00 2026" Q1ABC
    bye "Tue Dec 01 00:10:00 2026" Q1ABC
    bbs "Tue Dec 01 10:00:00 2026" Q2XY
    bye "Tue Dec 01 10:20:00 2026" Q2XY
}
case_only_last() { # a month whose only line is its last
    bbs "Fri Oct 30 10:00:00 2026" Q1ABC
    bye "Fri Oct 30 10:20:00 2026" Q1ABC
    msg "Mon Nov 30 23:59:59 2026" Q2XY
    bbs "Tue Dec 01 00:00:00 2026" Q2XY
    bye "Tue Dec 01 00:20:00 2026" Q2XY
}
case_noise_at_edge() { # the same unstamped line just before and after the month's end
    bbs "Mon Nov 30 23:50:00 2026" Q1ABC
    bye "Mon Nov 30 23:59:00 2026" Q1ABC
    printf 'line noise ............................................\r\n'
    msg "Tue Dec 01 00:00:00 2026" Q2XY
    printf 'line noise ............................................\r\n'
    bbs "Tue Dec 01 00:05:00 2026" Q2XY
    bye "Tue Dec 01 00:20:00 2026" Q2XY
}
case_line_ends() { # CR, LF and CR LF at the month's edge
    bbs "Mon Nov 30 23:50:00 2026" Q1ABC '\r'
    msg "Mon Nov 30 23:55:00 2026" Q1ABC '\n'
    bye "Tue Dec 01 00:10:00 2026" Q1ABC '\r\n'
    bbs "Tue Dec 01 00:20:00 2026" Q2XY '\n'
    bye "Tue Dec 01 00:30:00 2026" Q2XY '\r'
    rest "Tue Dec 01 01:00:00 2026"
}
cases="ahead:2026-11,2026-12 behind:2026-11,2026-12 set_back:2026-11,2026-12 set_forward:2026-11,2026-12
unstamped_first:2026-11,2026-12 only_last:2026-10,2026-11,2026-12 noise_at_edge:2026-11,2026-12
line_ends:2026-11,2026-12"
for c in $cases; do
    name=${c%%:*}
    want=${c#*:}
    "case_$name" > "$name.LOG"
    mkdir "$name"
    expect 0 "$name-whole" "$peld" batch --quiet --report "$name.RPT" "$name.LOG"
    expect 0 "$name-split" "$peld" split --dir "$name" "$name.LOG"
    got=$(cd "$name" && ls | sed 's/\.LOG$//' | paste -sd,)
    [ "$got" = "$want" ] || fail "$name: the months are $got, not $want"
    [ "$(cat "$name"/*.LOG | wc -c)" = "$(wc -c < "$name.LOG")" ] || fail "$name: the months do not hold every byte"
    for m in "$name"/*.LOG; do
        expect 0 "$name-${m##*/}" "$peld" batch --quiet --report "${m%.LOG}.RPT" "$m"
    done
    python3 "$src/tests/support/months_add_up.py" "$name.RPT" "$name"/*.RPT || fail "$name: the months do not add up to the whole log"
done
# Where the lines went: the one stamped years ahead or behind with its
# neighbours, the noise with the line before it, a connection with its BBS.
grep -q '2031' ahead/2026-11.LOG || fail "ahead: the line years ahead is not November's"
grep -q '2012' behind/2026-11.LOG || fail "behind: the line years behind is not November's"
[ "$(grep -c 'line noise' noise_at_edge/2026-11.LOG)" = 1 ] && [ "$(grep -c 'line noise' noise_at_edge/2026-12.LOG)" = 1 ] ||
    fail "noise at the edge: not one line in each month"
grep -q 'Q2XY' set_back/2026-11.LOG && grep -q 'Tue Dec 01 00:10:00 2026 BYE' set_back/2026-11.LOG ||
    fail "set back: the connection across the month's end after the step is not November's"
grep -q 'Tue Dec 01 00:10:00 2026 BYE' unstamped_first/2026-11.LOG ||
    fail "unstamped first line: its connection's BYE is not November's"
# Where no rule of the period can make them add up: Q9XYZ is the 16th station
# of the whole log and the 3rd of November, so November's run buffers it and
# keeps its lines' first 60 characters; its two lines that differ only after
# column 60 are one record there (the second a duplicate) and two in the
# whole log. The batches do count apart, and check warns of it, with and
# without the month, its status that of a log that goes through.
{
    for n in $(seq 10 22); do
        bbs "Thu Oct 01 10:$n:00 2026" "Q1A$n"
        bye "Thu Oct 01 10:$n:30 2026" "Q1A$n"
    done
    bbs "Mon Nov 02 10:00:00 2026" Q2B10
    bye "Mon Nov 02 10:01:00 2026" Q2B10
    bbs "Mon Nov 02 10:02:00 2026" Q2B11
    bye "Mon Nov 02 10:03:00 2026" Q2B11
    bbs "Mon Nov 02 11:00:00 2026" Q9XYZ
    rec "Mon Nov 02 11:05:00 2026" MSGI Q9XYZ "  : 1201  TN ALL ....aaaa"
    rec "Mon Nov 02 11:05:00 2026" MSGI Q9XYZ "  : 1201  TN ALL ....bbbb"
    bye "Mon Nov 02 11:10:00 2026" Q9XYZ
    bbs "Tue Dec 01 10:00:00 2026" Q2B10
} > BUF.LOG
expect 0 buf-whole "$peld" batch --quiet --report BUF.RPT BUF.LOG
expect 0 buf-month "$peld" batch --quiet --month 2026-11 --report BUF-11.RPT BUF.LOG
[ "$(grep Q9XYZ BUF.RPT)" != "$(grep Q9XYZ BUF-11.RPT)" ] ||
    fail "buffering: November and the whole log count Q9XYZ alike, so there is nothing to warn of"
warned='  warning: 2026-11 and the whole logs cannot add up for station "Q9XYZ": its lines "BUF.LOG" line 32 and line 33 differ only after column 60
    it is buffered in 2026-11 (station 3) and not in the whole logs (station 16): one record in 2026-11, two in the whole logs'
for how in whole month; do
    args=(BUF.LOG)
    [ "$how" = month ] && args=(--month 2026-11 BUF.LOG)
    expect 0 "buf-check-$how" "$peld" check "${args[@]}"
    [ "$(grep -A1 'cannot add up' "buf-check-$how.out")" = "$warned" ] ||
        fail "buffering: check ${args[*]} does not warn as it should: $(cat "buf-check-$how.out")"
    grep -qx 'result: a run would go through, 1 warning' "buf-check-$how.out" ||
        fail "buffering: check ${args[*]} does not end with its one warning"
done
# October's run holds neither line: nothing to say of it (whatever else).
"$peld" check --month 2026-10 BUF.LOG > buf-check-october.out
! grep -q 'cannot add up' buf-check-october.out || fail "buffering: October is warned of"
exit "$failed"
