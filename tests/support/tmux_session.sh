# Sourced, after binary_test.sh, by the scripts in tests/binary that run the
# built program in a real terminal: a tmux server of their own, the program
# started in a session as a shell with job control would start it, and
# helpers to read the pane.

if ! command -v tmux >/dev/null 2>&1 || ! command -v python3 >/dev/null 2>&1; then
    echo "skipped: tmux or python3 is not installed"
    exit 77
fi
sock="peld-test-$$"
T() { tmux -L "$sock" -f /dev/null "$@"; }
at_end 'T kill-server >/dev/null 2>&1'

# run.py <name> <peld> [answers] (in the folder the program runs in): peld in a process group of its own in the
# foreground of the terminal; answers from the named file (a FIFO) instead of
# the terminal when given. NAME.env (KEY=VALUE lines) is added to its
# environment and NAME.fsize (bytes) limits the size of the files it writes.
# When it stops, NAME.stopped is written; when it ends, its status (128 +
# signal for a signal) goes to NAME.status.
cat >run.py <<'PY'
import os, resource, signal, sys
name, peld = sys.argv[1], sys.argv[2]
signal.signal(signal.SIGTTOU, signal.SIG_IGN)
pid = os.fork()
if pid == 0:
    os.setpgid(0, 0)
    os.tcsetpgrp(0, os.getpgrp())
    # Python ignores these for itself; the program must not inherit that.
    for sig in (signal.SIGTTOU, signal.SIGPIPE, signal.SIGXFSZ):
        signal.signal(sig, signal.SIG_DFL)
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))  # signals that dump core leave none
    if os.path.exists(name + ".env"):
        for line in open(name + ".env"):
            key, _, value = line.rstrip("\n").partition("=")
            os.environ[key] = value
    if os.path.exists(name + ".fsize"):
        limit = int(open(name + ".fsize").read())
        resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
    if len(sys.argv) > 3:
        os.dup2(os.open(sys.argv[3], os.O_RDWR), 0)
    with open(name + ".pid", "w") as f:
        f.write(str(os.getpid()))
    os.execv(peld, [peld])
try:
    os.setpgid(pid, pid)
except OSError:
    pass
while True:
    _, st = os.waitpid(pid, os.WUNTRACED)
    if os.WIFSTOPPED(st):
        open(name + ".stopped", "w").write("stopped\n")
        continue
    break
os.tcsetpgrp(0, os.getpgrp())
code = os.waitstatus_to_exitcode(st)
with open(name + ".status", "w") as f:
    f.write(str(code if code >= 0 else 128 - code) + "\n")
PY

# start <name> <columns> <rows> [answers]: a detached session running peld in
# the folder NAME.d (made when missing: runs in one folder would share their
# temp logs); once it has ended, the terminal's mode goes to NAME.stty.
start() {
    mkdir -p "$work/$1.d"
    T new-session -d -s "$1" -x "$2" -y "$3" \
        "cd '$work/$1.d' && python3 ../run.py '../$1' '$peld' ${4:+"../$4"}; stty -a > ../$1.stty; sleep 600"
}

# wait_for <name> <text>: until the pane shows the text (10 s at most).
wait_for() {
    for _ in $(seq 100); do
        T capture-pane -p -N -t "$1" | grep -qF -- "$2" && return 0
        sleep 0.1
    done
    fail "$1: [$2] did not appear"
    T capture-pane -p -t "$1" | sed 's/^/    | /'
    return 1
}

# wait_file <file>: until it exists and is not empty (10 s at most).
wait_file() {
    for _ in $(seq 100); do [ -s "$1" ] && return 0; sleep 0.1; done
    fail "$1 was not written"
    return 1
}

# cooked <name>: the terminal was left in its normal mode when peld ended.
cooked() {
    wait_file "$1.stty" || return 1
    grep -qw -- '-icanon' "$1.stty" && fail "$1: terminal left without icanon"
    grep -qw -- '-echo' "$1.stty" && fail "$1: terminal left without echo"
    grep -qw -- 'isig' "$1.stty" || fail "$1: terminal left without isig"
}

# region <name>: the pane's scrolling region, as "upper,lower" counted from 0.
region() { T display-message -p -t "$1" '#{scroll_region_upper},#{scroll_region_lower}'; }

# Cells of the pane: row, column, foreground, background and character, one
# per line, from capture-pane -e.
cells() {
    T capture-pane -p -e -N -t "$1" | python3 -c '
import re, sys
fg, bg = "d", "d"  # tmux carries the colours from one line to the next
for row, line in enumerate(sys.stdin.read().split("\n")[:int(sys.argv[1])], 1):
    col = 0
    for part in re.split(r"(\x1b\[[0-9;]*m)", line):
        if part.startswith("\x1b["):
            codes = [int(c) if c else 0 for c in part[2:-1].split(";")]
            i = 0
            while i < len(codes):
                c = codes[i]
                if c == 0: fg, bg = "d", "d"
                elif 30 <= c <= 37 or 90 <= c <= 97: fg = str(c)
                elif 40 <= c <= 47 or 100 <= c <= 107: bg = str(c)
                elif c == 39: fg = "d"
                elif c == 49: bg = "d"
                elif c in (38, 48): i += 2 if codes[i + 1] == 5 else 4
                i += 1
            continue
        for ch in part:
            col += 1
            print(row, col, fg, bg, ch, sep="\t")
' "${2:-25}"
}

# bar <name> <row> <fg> <bg>: the row holds exactly 72 characters, all in the colours.
bar() {
    local n
    n="$(cells "$1" | awk -F'\t' -v r="$2" '$1 == r' | wc -l)"
    [ "$n" = 72 ] || fail "$1: bar on row $2 is $n columns wide, not 72"
    n="$(cells "$1" | awk -F'\t' -v r="$2" -v f="$3" -v b="$4" '$1 == r && ($3 != f || $4 != b)' | wc -l)"
    [ "$n" = 0 ] || fail "$1: $n cells of the bar on row $2 are not in colours $3 on $4"
}
