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
