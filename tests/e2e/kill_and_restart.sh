#!/usr/bin/env bash
# End to end: what the user saved survives the program being killed. The real program on a virtual X
# server, in a fresh home: a record is saved, the program gets SIGKILL, and the loan file already holds
# the record; the next start (no first run again) gets SIGTERM while a change is being typed, ends at
# once without a question, writes nothing of the unsaved change, and leaves no lock behind: a third
# start reaches its window.
# Usage: kill_and_restart.sh PATH/TO/tallyrate
set -euo pipefail
source "$(dirname "$0")/../../scripts/x_session.sh"

if [[ "${1:-}" != --inside ]]; then
    program=$(realpath "$1")
    enter_x_session "$0" "$program"
    exit
fi
program=$2
log="$HOME/program.log"
file="$HOME/Documents/Tallyrate/TallyrateDB.cdb"
main_title="Tallyrate Rova - PC Companion"

fail() { echo "$1" >&2; cat "$log" >&2 || true; exit 1; }
wait_for() { wait_window "$1" || fail "no window '$1'"; }
# ends_within SECONDS PID: true when the process is gone in time.
ends_within() {
    for _ in $(seq 1 $(($1 * 10))); do
        kill -0 "$2" 2>/dev/null || return 0
        sleep 0.1
    done
    return 1
}
record_line() { tr -d '\r' <"$file" | grep -F ',"smith","Smith",' || true; }

# 1. First run: save a record, then SIGKILL.
"$program" >"$log" 2>&1 &
pid=$!
first_run_window >/dev/null || fail "the first start did not reach the main window"
typed "Smith"; keys Return
typed "250000"; keys Return
keys alt+s
# The save reaches the disk while the program runs on (a slow machine may take a moment); then SIGKILL.
for _ in $(seq 1 150); do
    [[ "$(record_line)" == *'"250000.00"'* ]] && break
    sleep 0.1
done
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
[[ "$(record_line)" == *'"250000.00"'* ]] || fail "the saved record is not in the loan file after SIGKILL"
saved=$(cat "$file")

# 2. Second start: no configuration again; SIGTERM while a change is typed.
"$program" >"$log" 2>&1 &
pid=$!
main=$(wait_for "$main_title")
sleep 0.5
xdotool windowfocus --sync "$main"
keys Tab          # from the name to the price
typed "999"
kill -TERM "$pid"
ends_within 15 "$pid" || fail "the program did not end on SIGTERM"
wait "$pid" || fail "the program ended with an error on SIGTERM"
[[ "$(cat "$file")" == "$saved" ]] || fail "the loan file changed: the unsaved edit was written"

# 3. Third start: the one-instance lock was released; SIGHUP ends it too.
"$program" >"$log" 2>&1 &
pid=$!
wait_for "$main_title" >/dev/null
kill -HUP "$pid"
ends_within 15 "$pid" || fail "the program did not end on SIGHUP"
wait "$pid" || fail "the program ended with an error on SIGHUP"
echo "1 passed, 0 failed"
