#!/usr/bin/env bash
# End to end: the real program on a virtual X server, in a fresh home, driven with real key presses.
# It answers the first-run message, types a scenario, solves its payment, saves it, quits through the
# File menu, and checks the record line the program wrote to its loan file.
# With "cancel-first" the user first cancels the empty new record and types into the emptied form: the
# figures must mean the same (the form keeps New's units).
# Usage: first_run.sh PATH/TO/tallyrate [cancel-first]
set -euo pipefail
source "$(dirname "$0")/../../scripts/x_session.sh"

if [[ "${1:-}" != --inside ]]; then
    program=$(realpath "$1")
    enter_x_session "$0" "$program" "${2:-}"
    exit
fi
program=$2
mode=${3:-}
log="$HOME/program.log"

"$program" >"$log" 2>&1 &
pid=$!

first_run_window >/dev/null || { cat "$log" >&2; exit 1; }
if [[ "$mode" == cancel-first ]]; then
    keys alt+e    # Cancel: the record list stays empty, the focus in the name
fi
# A first run starts on an empty new record with the focus in the name.
type_smith_loan
keys alt+s        # Save
keys alt+f x      # File, Exit

for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    echo "the program did not end" >&2
    xdotool search --onlyvisible --name . getwindowname %@ >&2 || true
    kill "$pid"
    exit 1
fi
wait "$pid" || { echo "the program ended with an error" >&2; cat "$log" >&2; exit 1; }

file="$HOME/Documents/Tallyrate/TallyrateDB.cdb"
expected='0x00000000,0x0008,"smith","Smith","250000.00","50000.00","($)","200000.00","6","30.00","(years)","1199.10","(monthly)","","","","()","","","","","US","","",""'
if ! grep -qF "$expected" <(tr -d '\r' <"$file"); then
    echo "the loan file does not hold the record; it holds:" >&2
    cat "$file" >&2
    exit 1
fi
echo "1 passed, 0 failed"
