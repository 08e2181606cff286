# Shared by the scripts that run the real program on a virtual X server; source it.

# fresh_home WORK: HOME and the XDG folders inside WORK, empty, as a new user's.
fresh_home() {
    local work=$1
    export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CONFIG_DIRS="$work/xdg"
    export XDG_RUNTIME_DIR="$work/runtime" XDG_DATA_HOME="$work/home/.local/share"
    mkdir -p "$HOME/Documents" "$XDG_CONFIG_HOME" "$XDG_CONFIG_DIRS" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
}

# wait_window TITLE: prints the id of the visible window titled exactly TITLE; fails after 15 s.
wait_window() {
    local id=""
    for _ in $(seq 1 150); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true)
        [[ -n "$id" ]] && break
        sleep 0.1
    done
    [[ -n "$id" ]] || { echo "no window titled '$1'" >&2; return 1; }
    echo "$id"
}

# enter_x_session SCRIPT ARGS...: runs SCRIPT --inside ARGS on a virtual X server, in a fresh home made
# for it and removed afterwards; returns SCRIPT's exit status. ARGS should hold absolute paths. A
# sanitized build reports what system libraries keep to the end: the suppressions beside SCRIPT, if
# any, leave only the program's own leaks.
enter_x_session() {
    local script work status=0
    script=$(realpath "$1")
    shift
    work=$(mktemp -d)
    fresh_home "$work"
    export QT_QPA_PLATFORM=xcb
    local suppressions
    suppressions="$(dirname "$script")/lsan_system.supp"
    if [[ -f "$suppressions" ]]; then
        export LSAN_OPTIONS="suppressions=$suppressions${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
    fi
    # -noreset: a killed program may be the last client; without it the server resets then, and a
    # program started at that moment cannot connect.
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash "$script" --inside "$@" || status=$?
    rm -rf "$work"
    return "$status"
}

# keys KEY...: presses the keys one after the other, then lets the program answer.
keys() {
    xdotool key --delay 60 "$@"
    sleep 0.3
}

# typed TEXT: types the text as key presses.
typed() {
    xdotool type --delay 40 "$1"
    sleep 0.2
}

# first_run_window: answers the first start's configuration message and prints the id of the main
# window once it has the focus; fails when either window does not appear.
first_run_window() {
    local config main
    config=$(wait_window "Tallyrate Rova - Configuration") || return 1
    xdotool windowfocus --sync "$config"
    keys Return
    main=$(wait_window "Tallyrate Rova - PC Companion") || return 1
    sleep 0.5
    xdotool windowfocus --sync "$main"
    sleep 0.3
    echo "$main"
}

# type_smith_loan: from the name box of an empty record, types "Smith", 250,000 with 50,000 down at
# 6 % over 30 years (Enter moves along the fields), and solves the payment with its "=" button, past
# the frequency list.
type_smith_loan() {
    typed "Smith"; keys Return
    typed "250000"; keys Return
    typed "50000"; keys Return
    typed "6"; keys Return
    typed "30"; keys Return
    keys Tab Tab space
}
