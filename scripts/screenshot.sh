#!/usr/bin/env bash
# Takes the README's screenshots of every window: the real program on a virtual X server, in a fresh
# home whose data folder holds a few saved loan scenarios, driven with the keyboard as a user would.
# Usage: scripts/screenshot.sh [PATH/TO/tallyrate] [OUTPUT-FOLDER]
# Defaults: build/src/app/tallyrate and docs/. Needs xvfb, xdotool, xwd and netpbm
# (installed when missing).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/x_session.sh

if [[ "${1:-}" != --inside ]]; then
    program=$(realpath "${1:-build/src/app/tallyrate}")
    output=$(realpath -m "${2:-docs}")
    mkdir -p "$output"
    needed=()
    for tool in xvfb-run:xvfb xdotool:xdotool xwd:x11-apps xprop:x11-utils xwdtopnm:netpbm xauth:xauth; do
        command -v "${tool%%:*}" >/dev/null || needed+=("${tool#*:}")
    done
    if ((${#needed[@]})); then
        sudo_cmd=()
        if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
        DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${needed[@]}"
    fi
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    fresh_home "$work"
    mkdir -p "$HOME/Documents/Tallyrate"
    # Saved scenarios as the handheld would have synchronised them (record lines; the program writes the
    # header at its next save). Fields: REC_ID, STATUS, Key, Name, Price, Down, DownType, Prin, APR,
    # Length, LengthType, Pmt, PmtType, Balloon, Date, Closing, ClosingType, Tax, Ins, Note, Points,
    # USCAN, PMI, Other2, Other3.
    printf '%s\r\n' \
        '0x00A10001,0x0000,"anderson - 30 year fixed","Anderson - 30 year fixed","350000.00","20.00","(%)","280000.00","6.5","30.00","(years)","2219.79","(monthly)","","08/01/2026","3","(%)","%1.2","1200.00","Three bedrooms on Lake Street.\nSeller pays closing up to 1%.","1","US","","",""' \
        '0x00A10002,0x0000,"baker - 15 year refi","Baker - 15 year refi","180000.00","","($)","180000.00","5.875","15.00","(years)","1506.81","(monthly)","","","","($)","","","","","US","","",""' \
        '0x00000000,0x0008,"chen - jumbo","Chen - Jumbo","515000.00","103000.00","($)","412000.00","6.25","360.00","(months)","2536.75","(monthly)","","","","($)","","","","","US","","",""' \
        '0x00000000,0x0008,"dubois - car loan","Dubois - Car loan","95000.00","","($)","95000.00","7.1","5.00","(years)","1885.60","(monthly)","","","","($)","","","","","CAN","","",""' \
        >"$HOME/Documents/Tallyrate/TallyrateDB.cdb"
    # The list report's columns, as an earlier print left them.
    printf '%s\r\n' '[Main]' 'PrintFields=Name~~Sales Price~~Loan Amt~~Rate (APR)~~Payment~~' \
        >"$HOME/Documents/Tallyrate/tallyrateplus.ini"
    export QT_QPA_PLATFORM=xcb
    exec xvfb-run -a -s "-screen 0 1600x1200x24" bash "$0" --inside "$program" "$output"
fi
program=$2
output=$3

# grab ID NAME: the window's picture as OUTPUT/NAME.png.
grab() {
    sleep 0.6
    xwd -silent -id "$1" | xwdtopnm 2>/dev/null | pnmtopng >"$output/$2.png"
    echo "wrote $output/$2.png"
}

"$program" >/dev/null 2>&1 &
pid=$!
config=$(wait_window "Tallyrate Rova - Configuration")
grab "$config" first-run
xdotool windowfocus --sync "$config" key Return
splash=$(wait_window "Tallyrate Rova")
grab "$splash" splash
main=$(wait_window "Tallyrate Rova - PC Companion")
xdotool windowsize --sync "$main" 900 560
xdotool windowfocus --sync "$main"
grab "$main" main-window
# The same window large (moved to the corner so that the whole window is on the screen): the fields
# keep their place beside their labels, the list and the note take the room.
xdotool windowmove --sync "$main" 0 0
xdotool windowsize --sync "$main" 1500 950
grab "$main" main-window-large
# And at the smallest size the program allows: every label whole.
minimum=$(xprop -id "$main" WM_NORMAL_HINTS | sed -n 's/.*program specified minimum size: \([0-9]*\) by \([0-9]*\).*/\1 \2/p')
if [[ -n "$minimum" ]]; then
    read -r min_width min_height <<<"$minimum"
    xdotool windowsize --sync "$main" "$min_width" "$min_height"
    grab "$main" main-window-minimum
fi
xdotool windowsize --sync "$main" 900 560
xdotool windowfocus --sync "$main"

# The manual in the program's own help window, searched for a word.
xdotool key ctrl+h
dialog=$(wait_window "Tallyrate Rova Help")
xdotool type --delay 40 "escrow"
xdotool key Return
grab "$dialog" help
xdotool key Escape
xdotool windowfocus --sync "$main"

xdotool key alt+i
dialog=$(wait_window "Additional Inputs")
grab "$dialog" additional-inputs
xdotool key Escape

# The shown scenario's amortization table, and its export dialog.
xdotool windowfocus --sync "$main" key alt+a
amort=$(wait_window "Amortization")
grab "$amort" amortization
xdotool windowfocus --sync "$amort" key alt+e
dialog=$(wait_window "Export Amortization Data")
grab "$dialog" export-amortization
xdotool key Escape
# Extra payments: 200 more with every payment and 10000 with payment 60; the table follows.
xdotool windowfocus --sync "$amort" key alt+x
xdotool type --delay 40 "200"
xdotool key Tab Tab
xdotool type --delay 40 "60"
xdotool key Tab
xdotool type --delay 40 "10000"
xdotool key Return
grab "$amort" amortization-extras
# The chart tab: the balance with and without the extras, then principal and interest per year.
xdotool key alt+c
grab "$amort" amortization-chart
xdotool windowmove --sync "$amort" 0 0 windowsize --sync "$amort" 1400 950
xdotool key alt+h Down
grab "$amort" amortization-chart-large
xdotool windowfocus --sync "$amort" key Escape

# The first two scenarios side by side (Edit > Compare Selected, Ctrl+M), picked with the mouse; then
# the first one alone again.
xdotool windowfocus --sync "$main"
xdotool mousemove --window "$main" 80 83 click 1
xdotool keydown ctrl mousemove --window "$main" 80 97 click 1 keyup ctrl
xdotool key ctrl+m
dialog=$(wait_window "Compare Loan Scenarios")
grab "$dialog" compare
xdotool key Escape
xdotool windowfocus --sync "$main"
xdotool mousemove --window "$main" 80 83 click 1

# Edit (Alt+T) holds Preferences and Change Password; Help (Alt+H) holds About.
xdotool windowfocus --sync "$main" key --delay 120 alt+t f
dialog=$(wait_window "Preferences")
grab "$dialog" preferences
xdotool key Escape

xdotool windowfocus --sync "$main" key --delay 120 alt+h a
dialog=$(wait_window "About Tallyrate Rova")
grab "$dialog" about
xdotool key Escape

# Export and import: the first scenario is selected, so the export opens.
xdotool windowfocus --sync "$main" key ctrl+e
dialog=$(wait_window "Export Data")
# Every field chosen, in the catalogue's order.
xdotool key --delay 120 alt+a
grab "$dialog" export-data
xdotool key Escape
xdotool windowfocus --sync "$main" key ctrl+i
dialog=$(wait_window "Import Data")
xdotool key --delay 120 alt+a
grab "$dialog" import-data
xdotool key Escape

# File > Print... over every record: the options, the column chooser, then the list report's preview at
# its first size and larger.
xdotool windowfocus --sync "$main" key ctrl+a
xdotool windowfocus --sync "$main" key --delay 120 alt+f p
dialog=$(wait_window "Print Options")
grab "$dialog" print-options
xdotool key Return
dialog=$(wait_window "Select Columns")
# The columns remembered from an earlier report (tallyrateplus.ini, written above); one more added.
xdotool key --delay 150 End Up Up Up alt+d
grab "$dialog" print-columns
xdotool key Return
preview=$(wait_window "Print Preview")
sleep 1
grab "$preview" print-preview
xdotool windowsize --sync "$preview" 1200 950
sleep 0.5
grab "$preview" print-preview-large
xdotool windowfocus --sync "$preview" key Escape
sleep 0.5

# A password: set here, asked for at the next start.
xdotool windowfocus --sync "$main" key --delay 120 alt+t p
dialog=$(wait_window "Change Password...")
# No password yet: the current one stays blank.
xdotool key Tab
xdotool type --delay 40 "rova"
xdotool key Tab
xdotool type --delay 40 "rova"
grab "$dialog" change-password
xdotool key Return
saved=$(wait_window "Password Saved")
xdotool windowfocus --sync "$saved" key Return
sleep 0.5
xdotool windowfocus --sync "$main" key --delay 80 alt+f x
wait "$pid" || true

"$program" >/dev/null 2>&1 &
pid=$!
dialog=$(wait_window "Input Password")
grab "$dialog" password
xdotool type --delay 40 "rova"
xdotool key Return
main=$(wait_window "Tallyrate Rova - PC Companion")
xdotool windowfocus --sync "$main" key --delay 80 alt+f x
wait "$pid" || true
