#!/usr/bin/env bash
# The built program in a real terminal (tmux): the start-up bars 72 columns
# wide in their colours, typed answers echoed and edited, the same picture in
# a bigger terminal, Ctrl-C and a kill leaving the terminal in its normal mode.
set -u
. "$(dirname "$0")/../support/binary_test.sh"
. "$src/tests/support/tmux_session.sh"

# --- 80x25: start-up screen, typing and editing, the menu, Ctrl-C.
start small 80 25
wait_for small "Please enter OUTPUT filename ? " || exit 1
bar small 1 34 47   # blue on light grey
bar small 2 31 46   # red on cyan
bar small 3 31 47   # red on light grey
row4="$(cells small | awk -F'\t' '$1 == 4 && $2 == 2 {print $3 "/" $4}')"
[ "$row4" = "92/40" ] || fail "small: the note is in $row4, not light green on black"
line6="$(T capture-pane -p -N -t small | sed -n 6p)"
[ "$line6" = "Please enter OUTPUT filename ? " ] || fail "small: row 6 is [$line6]"

T send-keys -t small -l 'REPORTX.OUT'
T send-keys -t small Left Left Left Left BSpace Home
T send-keys -t small -l '>'
T send-keys -t small End
wait_for small "Please enter OUTPUT filename ? >REPORT.OUT" || exit 1
T send-keys -t small Enter
wait_for small "Do you wish to input a <R>eport or <L>og? (R/L) ? " || exit 1
# Earlier answers come back with Up.
T send-keys -t small Up
wait_for small "(R/L) ? >REPORT.OUT"
T send-keys -t small C-u
for i in $(seq 10); do T send-keys -t small -l "x$i"; T send-keys -t small Enter; done
wait_for small "(R/L) ? x10"
T send-keys -t small C-c
wait_file small.status
[ "$(cat small.status 2>/dev/null)" = 0 ] || fail "small: Ctrl-C ended with status $(cat small.status 2>/dev/null)"
wait_file small.stty
grep -qw -- '-icanon' small.stty && fail "small: terminal left without icanon"
grep -qw -- '-echo' small.stty && fail "small: terminal left without echo"
grep -qw -- 'icanon' small.stty || fail "small: no icanon in stty -a"
grep -qw -- 'isig' small.stty || fail "small: terminal left without isig"
T capture-pane -p -t small | grep -qx '\*Break\*' || fail "small: no *Break* line"

# --- 100x40 with the same keys: the same picture in the top-left 80x24, wrapping
# at column 80, nothing below row 24 or right of column 80; the scrolled rows
# match the 80x25 terminal's.
start small2 80 25
start big 100 40
for s in small2 big; do
    wait_for "$s" "Please enter OUTPUT filename ? " || exit 1
    T send-keys -t "$s" -l "$(printf 'W%.0s' $(seq 60))"
    T send-keys -t "$s" Enter
    for i in $(seq 9); do T send-keys -t "$s" -l "y$i"; T send-keys -t "$s" Enter; done
    wait_for "$s" "(R/L) ? y9"
    wait_for "$s" "Do not process any logs once a report has been processed."
done
sleep 0.3
T capture-pane -p -t small2 | head -n 24 >small2.txt
T capture-pane -p -t big >big.txt
head -n 24 big.txt | cut -c1-80 >big24.txt
cmp -s small2.txt big24.txt || { fail "big: picture differs from the 80x25 one"; diff small2.txt big24.txt; }
[ -z "$(cut -c81- big.txt | tr -d ' \n')" ] || fail "big: characters right of column 80"
[ -z "$(sed -n '25,$p' big.txt | tr -d ' \n')" ] || fail "big: characters below row 24"
grep -q "^ PELD LOG" small2.txt && fail "small2: the title did not scroll away"
grep -qx "$(printf 'W%.0s' $(seq 11))" small2.txt || fail "small2: the long answer did not wrap at column 80"
T send-keys -t big C-c
wait_file big.status
[ "$(cat big.status 2>/dev/null)" = 0 ] || fail "big: Ctrl-C ended with status $(cat big.status 2>/dev/null)"

# --- A kill while a question waits puts the terminal back too.
wait_file small2.pid
kill -TERM "$(cat small2.pid)"
wait_file small2.stty
grep -qw -- '-icanon' small2.stty && fail "small2: terminal left raw after SIGTERM"
grep -qw -- '-echo' small2.stty && fail "small2: terminal left without echo after SIGTERM"
[ "$(cat small2.status 2>/dev/null)" = 143 ] || fail "small2: SIGTERM status $(cat small2.status 2>/dev/null)"

# --- Ctrl-Z stops the program with the terminal back in its normal mode; going
# on takes it again and draws the screen anew.
start stop 80 25
wait_for stop "Please enter OUTPUT filename ? " || exit 1
wait_file stop.pid
tty="$(T display-message -p -t stop '#{pane_tty}')"
stty -a -F "$tty" | grep -qw -- '-icanon' || fail "stop: not in raw mode while a question waits"
T send-keys -t stop C-z
wait_file stop.stopped
stty -a -F "$tty" | grep -qw -- '-icanon' && fail "stop: terminal left raw while stopped"
T send-keys -t stop -R
T clear-history -t stop
kill -CONT "$(cat stop.pid)"
sleep 0.3
stty -a -F "$tty" | grep -qw -- '-icanon' || fail "stop: raw mode not taken again after continuing"
T send-keys -t stop -l 'AFTER'
wait_for stop "Please enter OUTPUT filename ? AFTER"
bar stop 1 34 47

# --- Answers from a pipe, the picture on the terminal: Ctrl-Z gives the terminal
# back with its whole screen scrolling; going on takes it again and draws the
# screen anew.
mkfifo piped.answers
start piped 80 25 piped.answers
wait_for piped "Please enter OUTPUT filename ? " || exit 1
wait_file piped.pid
[ "$(region piped)" = "0,23" ] || fail "piped: scrolling region $(region piped) while running, not rows 1 to 24"
T send-keys -t piped C-z
wait_file piped.stopped
sleep 0.2
[ "$(region piped)" = "0,24" ] || fail "piped: scrolling region $(region piped) left while stopped"
T send-keys -t piped -R
T clear-history -t piped
kill -CONT "$(cat piped.pid)"
wait_for piped "Please enter OUTPUT filename ?"
[ "$(region piped)" = "0,23" ] || fail "piped: scrolling region $(region piped) after continuing"
bar piped 1 34 47
kill -TERM "$(cat piped.pid)"

# --- A hang-up while a question waits ends like the answers running out.
kill -HUP "$(cat stop.pid)"
wait_file stop.status
[ "$(cat stop.status 2>/dev/null)" = 1 ] || fail "stop: hang-up ended with status $(cat stop.status 2>/dev/null)"
wait_file stop.stty
grep -qw -- '-icanon' stop.stty && fail "stop: terminal left raw after the hang-up"

exit "$failed"
