#!/usr/bin/env bash
# End to end: the real program on a virtual X server, in a fresh home, driven with real key presses.
# It types a scenario on the first run, solves its payment and saves it, opens the amortization window
# with Amortize, exports the table through Export and Select File..., and checks the file: the heading
# row first, a row per payment, and the same bytes as tallyrate-cli amortize writes for that loan.
# Usage: amortize.sh PATH/TO/tallyrate PATH/TO/tallyrate-cli
set -euo pipefail
source "$(dirname "$0")/../../scripts/x_session.sh"

if [[ "${1:-}" != --inside ]]; then
    program=$(realpath "$1")
    cli=$(realpath "$2")
    enter_x_session "$0" "$program" "$cli"
    exit
fi
program=$2
cli=$3
log="$HOME/program.log"
export_file="$HOME/Documents/amortization.csv"

fail() {
    echo "$1" >&2
    echo "windows open:" >&2
    xdotool search --onlyvisible --name . getwindowname %@ >&2 || true
    cat "$log" >&2
    kill "$pid" 2>/dev/null || true
    exit 1
}
wait_for() { wait_window "$1" || fail "the window '$1' did not appear"; }

"$program" >"$log" 2>&1 &
pid=$!

main=$(first_run_window) || fail "the first start did not reach the main window"
type_smith_loan
keys alt+s         # Save

keys alt+a         # Amortize...
amort=$(wait_for "Amortization")
xdotool windowfocus --sync "$amort"
keys alt+e         # Export
dialog=$(wait_for "Export Amortization Data")
xdotool windowfocus --sync "$dialog"
keys space         # Select File..., where the focus starts while no file is chosen
chooser=$(wait_for "Save As")
xdotool windowfocus --sync "$chooser"
typed "$export_file"; keys Return
xdotool windowfocus --sync "$dialog"
keys alt+e         # Export
done_box=$(wait_for "Export")
xdotool windowfocus --sync "$done_box"
keys Return
xdotool windowfocus --sync "$amort"
keys Return        # OK closes the window
xdotool windowfocus --sync "$main"
keys alt+f x       # File, Exit

for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the program did not end"
wait "$pid" || { echo "the program ended with an error" >&2; cat "$log" >&2; exit 1; }

[[ -f "$export_file" ]] || { echo "no export file was written" >&2; exit 1; }
heading=$(head -n1 "$export_file")
if [[ "$heading" != $'Pmt #,M.YY ,Prin ,Int  ,Tot Prin ,Tot Int ,\r' ]]; then
    echo "the heading row is not first; the file starts: $heading" >&2
    exit 1
fi
lines=$(wc -l <"$export_file")
[[ "$lines" == 361 ]] || { echo "the file holds $lines lines, not 361" >&2; exit 1; }
# The start date is empty on a new record: both the window and the command line date from today.
"$cli" amortize --price 250000 --down 50000 --rate 6 --length 30 --payment 1199.10 >"$HOME/cli.csv"
if ! cmp -s "$export_file" "$HOME/cli.csv"; then
    echo "the export and tallyrate-cli amortize differ:" >&2
    diff <(tr -d '\r' <"$export_file") <(tr -d '\r' <"$HOME/cli.csv") | head >&2
    exit 1
fi
echo "1 passed, 0 failed"
