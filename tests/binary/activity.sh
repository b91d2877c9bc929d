#!/bin/bash
# When the board was busy, through the built program: a batch's history holds
# each log source's connections by hour, weekday and day, their lengths and
# the doubtful ones (across a restart, over 24 hours), adding up to the
# report's connects and connect time, with a period too; a merge carries them
# and export, table and check say the same.
set -uo pipefail
. "$(dirname "$0")/../support/binary_test.sh"
needs python3
rec() { printf '%s %s %-9s%s\r\n' "$1" "$2" "$3" "$4"; }
{
    rec "Sun Dec 20 23:59:00 2026" BBS Q1ABC "connected on port 1"
    rec "Mon Dec 21 00:09:00 2026" BYE Q1ABC "disconnected"
    rec "Mon Dec 21 10:00:00 2026" BBS Q2XY "connected on port 2"
    rec "Mon Dec 21 10:30:00 2026" Rest "" "system restarted"
    rec "Mon Dec 21 11:00:00 2026" BYE Q2XY "disconnected"
    rec "Mon Dec 21 12:00:00 2026" BBS Q4OPEN "connected on port 3"
    rec "Tue Dec 22 08:00:00 2026" BBS Q3ZZ "connected on port 1"
} >A.LOG
{
    rec "WED DEC 23 09:00:00 2026" BYE Q3ZZ "disconnected"
    rec "Wed Dec 23 10:00:00 2026" BBS Q1ABC "connected on port 1"
    rec "Wed Dec 23 13:20:00 2026" BYE Q1ABC "disconnected"
    rec "Sat Jan 02 10:00:00 2027" BBS Q2XY "connected on port 2"
    rec "Sat Jan 02 10:04:00 2027" BYE Q2XY "disconnected"
    rec "Mon Feb 01 08:00:00 2027" Rest "" "system restarted"
} >B.LOG

"$peld" batch --quiet --report ALL.RPT A.LOG B.LOG || fail_now "the batch failed"
"$peld" batch --quiet --month 2026-12 --partial --report DEC.RPT A.LOG B.LOG || fail_now "the December batch failed"
"$peld" batch --quiet --month 2027-01 --report JAN.RPT A.LOG B.LOG || fail_now "the January batch failed"
"$peld" batch --quiet --reports --report YEAR.RPT DEC.RPT JAN.RPT || fail_now "the merge failed"
for r in ALL DEC JAN YEAR; do "$peld" export --json $r.RPT >$r.json || fail "export $r: status $?"; done

python3 - <<'PY' || fail "the activity of the histories"
import json, sys
ok = True
def check(what, cond):
    global ok
    if not cond:
        ok = False
        print("FAIL:", what)
def sources(name):
    return json.load(open(name + ".RPT.history"))["sources"]
def views(a):
    # every view adds up to the connects and the minutes
    c = lambda cells: sum(x[0] for x in cells)
    m = lambda cells: sum(x[1] for x in cells)
    days = list(a["days"].values())
    hours, weekdays = a["hours"] + [a["unplaced_hour"]], a["weekdays"] + [a["unplaced"]]
    days += [a["unplaced"]]
    return (c(hours), c(weekdays), c(days), sum(a["sessions"]) + a["unended"]), (m(hours), m(weekdays), m(days))
for name in ["ALL", "DEC", "JAN", "YEAR"]:
    export = json.load(open(name + ".json"))
    conn, minutes = export["totals"]["conn"], export["totals"]["minutes"]
    total = export["activity"]
    for k, a in [(s["name"], s["activity"]) for s in sources(name)] + [("export", total)]:
        counts, mins = views(a)
        check("%s %s: connects %r, report %r" % (name, k, counts, conn), k != "export" or counts == (conn,) * 4)
        check("%s %s: minutes %r, report %r" % (name, k, mins, minutes), k != "export" or mins == (minutes,) * 3)
    check(name + " has no file without activity", export["without_activity"] == [])
all_a, all_b = [s["activity"] for s in sources("ALL")]
# The log whose lines hold the BBS record: A's four connections, B's two.
# A day and an hour of connect time credited as 1 h (the run's own rule).
check("A.LOG's connects", sum(x[0] for x in all_a["hours"]) == 4)
check("B.LOG's connects", sum(x[0] for x in all_b["hours"]) == 2)
check("23:59 on a Sunday", all_a["hours"][23] == [1, 10] and all_a["weekdays"][6] == [1, 10]
      and all_a["days"]["2026-12-20"] == [1, 10])
check("B.LOG's days", all_b["days"] == {"2026-12-23": [1, 200], "2027-01-02": [1, 4]})
check("never ended", all_a["unended"] == 1 and all_b["unended"] == 0)
check("lengths", all_a["sessions"] == [0, 1, 0, 2, 0] and all_b["sessions"] == [1, 0, 0, 0, 1])
check("across a restart: %r" % all_a["across_restart"], all_a["across_restart"] == [1, 60])
check("over a day: %r" % all_a["over_a_day"], all_a["over_a_day"] == [1, 60])
check("B.LOG has none doubtful", all_b["across_restart"] == [0, 0] and all_b["over_a_day"] == [0, 0])
dec = [s["activity"] for s in sources("DEC")]
check("December's sources as the plain batch's, January's apart",
      dec[0]["across_restart"] == [1, 60] and dec[0]["over_a_day"] == [1, 60]
      and sum(x[0] for x in dec[1]["hours"]) == 1 and "2027-01-02" not in dec[1]["days"])
check("the year carries its months' sources", [s["activity"] for s in sources("YEAR")]
      == dec + [s["activity"] for s in sources("JAN")])
sys.exit(0 if ok else 1)
PY

# The table says the doubtful connections with their share of the connect
# time of the files with an activity (OLD.RPT's 5 minutes left out, as its
# connections are: 60 of ALL.RPT's 333), and names the file without one.
printf '"START"\r\n"Q9OLD",1,0,0,5,0,0,0,0,0,0\r\n"END",1,0,0,5,0,0,0,0,0,0\r\n' >OLD.RPT
"$peld" table ALL.RPT OLD.RPT >table.txt || fail "table: status $?"
want="Connections across a restart: 1, 1 h 0 min, 18.0% of the connect time
Connections over 24 hours:    1, 1 h 0 min, 18.0% of the connect time
Not in the lines above (no activity in their history): OLD.RPT"
[ "$(tail -n 3 table.txt | tr -d '\r')" = "$want" ] || fail "the table's lines: [$(tail -n 3 table.txt)]"
# Export leaves the file out of the activity and names it.
"$peld" export --json ALL.RPT OLD.RPT >with_old.json || fail "export with OLD.RPT: status $?"
python3 -c '
import json, sys
a, b = json.load(open("ALL.json")), json.load(open("with_old.json"))
sys.exit(0 if b["activity"] == a["activity"] and b["without_activity"] == ["OLD.RPT"] else 1)' ||
    fail "export with OLD.RPT: $(tail -n 1 with_old.json)"
"$peld" export --json OLD.RPT | grep '^"activity":null,"without_activity":\["OLD.RPT"\]}$' >/dev/null ||
    fail "export of OLD.RPT alone: $("$peld" export --json OLD.RPT | tail -n 1)"
# The check says the same connection is longer than 24 hours, its stamp in capitals.
"$peld" check A.LOG B.LOG >check.txt
grep -q "the connection of \"Q3ZZ\" lasts longer than 24 hours" check.txt || fail "check: [$(cat check.txt)]"
exit "$failed"
