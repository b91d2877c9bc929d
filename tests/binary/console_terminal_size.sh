#!/usr/bin/env bash
# The built program in a terminal (tmux) that is smaller than 80x25: it shows a
# notice instead of the picture, the run goes on and the answers typed reach
# the waiting questions; once the terminal is large enough the whole screen is
# drawn again, as it is on every resize. A terminal of 80x25 given the same
# keys is the reference picture.
set -u
. "$(dirname "$0")/../support/binary_test.sh"
. "$src/tests/support/tmux_session.sh"
for s in ref small; do
    mkdir "$s.d"
    cp "$src/samples/SAMPLE.LOG" "$s.d/"
done

# notice_only <name> <columns> <rows>: the notice on row 1, nothing else.
notice_only() {
    local want="peld needs an 80x25 terminal (this one is $2x$3)"
    wait_for "$1" "$want" || return 1
    local pane
    pane="$(T capture-pane -p -t "$1")"
    [ "$(printf '%s\n' "$pane" | sed -n 1p)" = "$want" ] || fail "$1: row 1 is not the notice"
    [ -z "$(printf '%s\n' "$pane" | sed 1d | tr -d ' \n')" ] || {
        fail "$1: more than the notice in $2x$3"
        printf '%s\n' "$pane" | sed 's/^/    | /'
    }
}
# picture <name>: rows 1 to 24 of the pane in columns 1 to 80.
picture() { T capture-pane -p -t "$1" | head -n 24 | cut -c1-80 | sed 's/ *$//'; }
# same_picture <name>: the pane shows what the reference terminal shows, and
# nothing right of column 80 or below row 24.
same_picture() {
    picture ref >ref.txt
    picture "$1" >"$1.txt"
    cmp -s ref.txt "$1.txt" || { fail "$1: picture differs from the 80x25 one"; diff ref.txt "$1.txt"; }
    T capture-pane -p -t "$1" >"$1.all"
    [ -z "$(cut -c81- "$1.all" | tr -d ' \n')" ] || fail "$1: characters right of column 80"
    [ -z "$(sed -n '25,$p' "$1.all" | tr -d ' \n')" ] || fail "$1: characters below row 24"
    [ "$(region "$1")" = "0,23" ] || fail "$1: scrolling region $(region "$1"), not rows 1 to 24"
}
# keys <name> <answer>...: each answer typed, then Enter.
keys() {
    local s="$1"
    shift
    for k in "$@"; do
        T send-keys -t "$s" -l "$k"
        T send-keys -t "$s" Enter
    done
}
grow() { T resize-window -t "$1" -x "$2" -y "$3"; }

# --- Started in 60x15: the notice alone, while the answers typed take the run
# through a whole log; grown to 80x25, the screen as it stands.
start ref 80 25
start small 60 15
wait_for ref "Please enter OUTPUT filename ? " || exit 1
notice_only small 60 15 || exit 1
for s in ref small; do keys "$s" OUT.RPT L SAMPLE.LOG; done
wait_for ref "DO YOU WISH TO PROCESS ANOTHER LOG? " || exit 1
sleep 0.5
notice_only small 60 15
grow small 80 25
wait_for small "DO YOU WISH TO PROCESS ANOTHER LOG? " || exit 1
same_picture small

# --- A resize while large enough draws the whole screen again: the pane is
# wiped behind the program's back, and the resize brings the picture back.
T send-keys -t small -R
T clear-history -t small
grow small 100 40
wait_for small "DO YOU WISH TO PROCESS ANOTHER LOG? " || exit 1
same_picture small

# --- One column or one row short is too small; answers typed meanwhile take
# the run on to the output choice, shown once the terminal is 80x25 again.
grow small 79 25
notice_only small 79 25
grow small 80 24
notice_only small 80 24
for s in ref small; do keys "$s" N; done
wait_for ref "Do you want a <P>rintout,<F>ile,<B>oth, or <N>either (P,f,b,n)? " || exit 1
sleep 0.5
notice_only small 80 24
grow small 80 25
wait_for small "Do you want a <P>rintout,<F>ile,<B>oth, or <N>either (P,f,b,n)? " || exit 1
same_picture small
for s in ref small; do
    T send-keys -t "$s" C-c
    wait_file "$s.status"
    [ "$(cat "$s.status" 2>/dev/null)" = 0 ] || fail "$s: Ctrl-C ended with status $(cat "$s.status" 2>/dev/null)"
    cooked "$s"
done

# --- Answers from a pipe, the picture on a terminal that is too small: the
# resize is drawn while the question waits for its answer from the pipe.
mkfifo piped.answers
start piped 70 30 piped.answers
notice_only piped 70 30 || exit 1
printf 'OUT.RPT\nL\n' >piped.answers
sleep 0.5
notice_only piped 70 30
grow piped 80 25
wait_for piped " Please enter LOG Filename. ? " || exit 1
[ "$(region piped)" = "0,23" ] || fail "piped: scrolling region $(region piped), not rows 1 to 24"
wait_file piped.pid
kill -TERM "$(cat piped.pid)"
wait_file piped.status
[ "$(cat piped.status 2>/dev/null)" = 143 ] || fail "piped: SIGTERM status $(cat piped.status 2>/dev/null)"
cooked piped

exit "$failed"
